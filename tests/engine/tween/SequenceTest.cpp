/*
 * Checks that a sequence lays tweens, intervals and callbacks on one timeline and plays them in
 * time order. The helpers build linear float tweens that write to fixture fields and log a name
 * with the clock time on completion, so a test can compare both values and event order. Tests
 * first build the layout, then step frames, since adding steps is refused once the sequence has
 * run. Frame times such as 0.25 s are exact in binary, which lets many results be compared with
 * plain equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {

class SequenceTest : public testing_support::EngineTest {
protected:
    std::vector<std::pair<std::string, double>> events;
    float a = 0.f, b = 0.f, c = 0.f;
    // The returned callback copies the name but reaches the event list through the fixture, so it
    // must not run after the fixture is gone.
    std::function<void()> Note(std::string name) {
        return [this, name] { events.emplace_back(name, Time::TimeSinceStart()); };
    }
    // The variable is captured by reference and has to outlive the tween. Linear easing makes its
    // value equal the elapsed share of the duration.
    Tween FloatTo(float& v, float end, float seconds, const std::string& name) {
        return Tweens::To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, seconds)
            .SetEase(Ease::Linear)
            .OnComplete(Note(name));
    }
    // A runs from 0 to 1 s with B beside it from 0 to 0.5 s. The interval lasts until 1.5 s, where
    // the callback fires, and C runs from there to 2.5 s.
    Sequence Build() {
        Sequence s = Tweens::NewSequence();
        s.Append(FloatTo(a, 1.f, 1.f, "A"))
            .Join(FloatTo(b, 1.f, 0.5f, "B"))
            .AppendInterval(0.5f)
            .AppendCallback(Note("callback"))
            .Append(FloatTo(c, 1.f, 1.f, "C"));
        s.OnComplete(Note("sequence"));
        return s;
    }
    using Events = std::vector<std::pair<std::string, double>>;
};

} // namespace

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackFireInOrderAtTheirTimes) {
    Sequence s = Build();
    EXPECT_EQ(s.Duration(), 2.5f);
    Frames(12, 0.25f);
    // B comes before A although it was added later, because events follow end times. At 2.5 s the
    // last step reports before the sequence does.
    EXPECT_EQ(events, (Events{{"B", 0.5}, {"A", 1.0}, {"callback", 1.5}, {"C", 2.5}, {"sequence", 2.5}}));
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ValuesFollowTheTimelineAndNestedTweensAreNotRunTwice) {
    Sequence s = Build();
    Frame(0.25f);
    EXPECT_EQ(a, 0.25f);
    // B is half done after 0.25 s of its 0.5 s. Had the manager also stepped it on its own, it
    // would already be at 1.
    EXPECT_EQ(b, 0.5f);
    Frames(5, 0.25f); // 1.5 s: in the interval
    EXPECT_EQ(c, 0.f);
    Frame(0.25f);
    EXPECT_EQ(c, 0.25f);
    EXPECT_EQ(TweenManager::ActiveCount(), 1); // the nested tweens run inside the sequence
}

TEST_F(SequenceTest, EventsPassedInOneLongStepStillComeInTimeOrder) {
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(a, 1.f, 0.2f, "A")).InsertCallback(0.05f, Note("early")).Join(FloatTo(b, 1.f, 0.1f, "B"));
    s.OnComplete(Note("sequence"));
    // One frame passes the callback at 0.05 s, both tween ends and the sequence's own end at 0.2
    // s. They must still fire by timeline position, not by the order they were added.
    Frame(0.25f);
    std::vector<std::string> order;
    for (auto& e : events) order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "B", "A", "sequence"}));
}

TEST_F(SequenceTest, DelaysOfNestedTweensShiftThemOnTheTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(a, 1.f, 0.5f, "A").SetDelay(0.5f));
    // The delay counts toward the length: 0.5 s waiting plus 0.5 s moving. At 0.75 s the tween is
    // therefore half done.
    EXPECT_EQ(s.Duration(), 1.f);
    Frame(0.25f);
    EXPECT_EQ(a, 0.f);
    Frames(2, 0.25f);
    EXPECT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, EaseOverTheWholeSequence) {
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(a, 1.f, 0.5f, "A")).Append(FloatTo(b, 1.f, 0.5f, "B"));
    s.SetEase(Ease::InQuad);
    Frames(2, 0.25f); // half of the sequence's time is a quarter of its timeline
    // Half the time eased by InQuad is 0.5 * 0.5 = 0.25 of the 1 s timeline. That is 0.25 s into
    // A's 0.5 s, and B hasn't begun.
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.f);
}

TEST_F(SequenceTest, EndlessPulseRepeatsItsStepsEveryLoop) {
    GameObject* go = GameObject::Create("Pulse");
    Transform& tr = go->GetTransform();
    int waits = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.25f)
        .AppendCallback([&] { ++waits; })
        .Append(Tweens::Scale(tr, 2.f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(tr, 1.f, 0.25f).SetEase(Ease::Linear));
    s.SetLoops(-1).SetAutoKill(false);
    // A loop takes three frames: wait at 1, grow to 2, shrink to 1. Nine frames end exactly on the
    // third loop, hence three waits and three completed loops.
    const float expected[] = {1.f, 2.f, 1.f, 1.f, 2.f, 1.f, 1.f, 2.f, 1.f};
    for (float e : expected) {
        Frame(0.25f);
        EXPECT_EQ(tr.LocalScale().x, e) << Time::TimeSinceStart();
    }
    EXPECT_EQ(waits, 3);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.CompletedLoops(), 3);
}

TEST_F(SequenceTest, YoyoSequenceRunsBackToTheStart) {
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(a, 1.f, 0.5f, "A"));
    s.SetLoops(2, LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
        seen.push_back(a);
    }
    // The second loop plays the timeline backwards, so the sequence finishes on its start value
    // and not on 1.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.f, 0.5f, 0.f}));
}

TEST_F(SequenceTest, KeptSequenceCompletedAtOnceThenRestarted) {
    // A spin with a scale punch, kept after completion, finished at once so the
    // icon rests, then replayed from the start on demand.
    GameObject* go = GameObject::Create("CoinView");
    Transform& tr = go->GetTransform();
    int completes = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalRotate(tr, Vector3(0, 360, 0), 0.6f, RotateMode::FastBeyond360).SetEase(Ease::Linear))
        .Join(Tweens::PunchScale(tr, Vector3(0.5f), 0.4f, 10, 1.f));
    s.SetAutoKill(false).OnComplete([&] { ++completes; });
    // Finishing by hand still raises the completion callback. With auto-kill off the handle stays
    // active, which the restarts below depend on.
    s.Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(tr.LocalScale(), Vector3(1.f));
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::forward), 0.f, 1e-4f);

    s.Restart();
    // 0.3 s of the 0.6 s spin is 180 degrees, so the object faces backwards.
    Frames(2, 0.15f);
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::back), 0.f, 1e-4f); // half a turn at 0.3 s
    Frames(2, 0.15f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(tr.LocalScale(), Vector3(1.f));
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::forward), 0.f, 1e-4f);
    s.Restart(); // and again, any number of times
    Frames(4, 0.15f);
    EXPECT_EQ(completes, 3);
}

TEST_F(SequenceTest, PausedSequenceWaitsUntilPlayed) {
    Sequence prep = Tweens::NewSequence();
    Sequence flight = Tweens::NewSequence();
    flight.Append(FloatTo(a, 1.f, 0.5f, "flight"));
    flight.Pause();
    prep.AppendInterval(0.25f);
    // The other sequence finishes and is removed during these frames while the paused one stays
    // put.
    Frames(3, 0.25f);
    EXPECT_EQ(a, 0.f);
    EXPECT_FALSE(prep.IsActive());
    flight.Play();
    Frame(0.25f);
    // One 0.25 s frame of a 0.5 s tween gives 0.5, so time spent paused isn't caught up.
    EXPECT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesIsSkipped) {
    GameObject* go = GameObject::Create("Gone");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Move(go->GetTransform(), Vector3(5), 0.5f)).Join(FloatTo(a, 1.f, 0.5f, "A"));
    Frame(0.25f);
    // The object dies halfway through the move. The step joined to it must still reach its end at
    // 0.5 s.
    World::DestroyImmediate(go);
    Frame(0.25f);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(events.back().first, "A");
}

TEST_F(SequenceTest, LayoutIsFixedOnceItRunsAndNestingIsChecked) {
    Sequence s = Tweens::NewSequence();
    Tween t = FloatTo(a, 1.f, 0.5f, "A");
    s.Append(t);
    EXPECT_THROW(Tweens::NewSequence().Append(t), ArgumentException); // already nested
    // A default-constructed tween is an empty handle, and adding one is reported as a null
    // argument.
    EXPECT_THROW(s.Append(Tween()), ArgumentNullException);
    // An endless tween has no end time, so nothing could be placed after it.
    EXPECT_THROW(s.Append(FloatTo(b, 1.f, 1.f, "B").SetLoops(-1)), ArgumentException);
    Frame(0.25f);
    EXPECT_THROW(s.Append(FloatTo(c, 1.f, 1.f, "C")), InvalidOperationException);
}

TEST_F(SequenceTest, KillingASequenceKillsWhatItHolds) {
    int kills = 0;
    Sequence s = Tweens::NewSequence();
    Tween t = FloatTo(a, 1.f, 0.5f, "A").OnKill([&] { ++kills; });
    s.Append(t);
    Frame(0.25f);
    s.Kill();
    // The handle was taken before nesting and still reports the tween's state, so it goes inactive
    // along with the sequence.
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);
    Frame(0.25f);
    EXPECT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, SequencesNestInSequences) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(FloatTo(a, 1.f, 0.25f, "A")).AppendCallback(Note("inner-callback")).Append(FloatTo(b, 1.f, 0.25f, "B"));
    inner.SetLoops(2);
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.25f).Append(inner).Append(FloatTo(c, 1.f, 0.25f, "C"));
    outer.OnComplete(Note("outer"));
    // Two loops of the 0.5 s inner sequence take 1 s, with 0.25 s before and after. The inner
    // loops start at 0.25 s and 0.75 s, and their callbacks fire again in the second one.
    EXPECT_EQ(outer.Duration(), 1.5f);
    Frames(6, 0.25f);
    EXPECT_EQ(events, (Events{{"A", 0.5},
                              {"inner-callback", 0.5},
                              {"B", 0.75},
                              {"A", 1.0},
                              {"inner-callback", 1.0},
                              {"B", 1.25},
                              {"C", 1.5},
                              {"outer", 1.5}}));
}

TEST_F(SequenceTest, SequenceTiedToATargetDiesWithIt) {
    GameObject* go = GameObject::Create("Owner");
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(a, 1.f, 1.f, "A"));
    s.SetTarget(go);
    Frame(0.25f);
    World::DestroyImmediate(go);
    Frame(0.25f);
    EXPECT_FALSE(s.IsActive());
    // The value stays where the first frame left it: a sequence that dies with its target doesn't
    // jump to the end.
    EXPECT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, ALaterStepWhoseTargetDiedBeforeItStartsIsNeverTouched) {
    GameObject* go = GameObject::Create("Doomed");
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(a, 1.f, 0.25f, "A")).Append(Tweens::Move(go->GetTransform(), Vector3(1), 0.25f));
    s.OnComplete(Note("sequence"));
    World::DestroyImmediate(go); // the move has not read its start yet
    Frames(3, 0.25f);
    EXPECT_EQ(a, 1.f);
    // The dead step is passed over and the sequence still completes.
    EXPECT_EQ(events.back().first, "sequence");
}
