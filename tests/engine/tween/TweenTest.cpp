/*
 * Exercises single tweens: how they advance, loop, pause, end and die, and what the ready-made
 * ones do to transforms, UI graphics and a small probe component. A tween starts running when it
 * is created, so tests configure it through the chained setters and then step frames. Most checks
 * sample a value at a known share of the duration and compare it with the easing worked out by
 * hand. The time scale and the reduced-motion switch are static state, so the tests that change
 * them put them back. Lifetime tests count the manager's active tweens to show that none is left
 * behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineTest {
protected:
    float value = 0.f;
    // The getter and setter capture the fixture, so successive tweens drive the same field. No
    // ease is set here, and tests that check values in mid-course choose one.
    Tween FloatTo(float end, float seconds) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, seconds);
    }
};

} // namespace

namespace tween_test {
// A faded graphic: a component with an opacity.
class FadeProbe : public Behaviour, public ITweenAlpha, public ITweenColor, public ITweenFill {
    ENGINE_TYPE(FadeProbe)
public:
    static void Reflect(Reflector&) {}
    // Plain fields back the three interfaces, so a test can set or read the raw values without
    // going through a tween.
    float alpha = 1.f;
    Color color = Color::White();
    float fill = 0.f;
    float TweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override { alpha = a; }
    Color TweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
    float TweenFillAmount() const override { return fill; }
    void SetTweenFillAmount(float f) override { fill = f; }
};
ENGINE_COMPONENT(FadeProbe, Behaviour)
} // namespace tween_test
using tween_test::FadeProbe;

TEST_F(TweenTest, RunsOverGameTimeAndEndsExactlyOnItsEndValue) {
    int completed = 0, updates = 0;
    Tween t = FloatTo(1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
    EXPECT_EQ(value, 0.f); // nothing before the first frame
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        Frame(0.25f);
        seen.push_back(value);
    }
    // The fifth frame comes after the end and changes nothing, which is also why four updates are
    // counted and not five.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f, 1.f}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsActive()); // auto-killed at the end

    // Frame times that do not divide the duration still land exactly on the end.
    value = 0.1f;
    FloatTo(0.7f, 0.5f).SetEase(Ease::OutCubic);
    Frames(40);
    // Compared exactly because the end value itself has to be written. Adding an eased difference
    // to 0.1 could miss 0.7 by a rounding error.
    EXPECT_EQ(value, 0.7f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameTakesItsFirstStepInTheNext) {
    Frame(0.25f);
    FloatTo(1.f, 1.f).SetEase(Ease::Linear);
    Frame(0.25f);
    // The frame that ran before the tween existed isn't credited to it: one step of 0.25 s gives
    // 0.25.
    EXPECT_EQ(value, 0.25f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float unscaled = 0.f;
    FloatTo(1.f, 1.f).SetEase(Ease::Linear);
    Tweens::To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    Frame(0.25f);
    Time::SetTimeScale(0.f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(unscaled, 0.75f);
    Time::SetTimeScale(2.f);
    // Doubled time makes this 0.125 s frame count as 0.25 s for the scaled tween, while the other
    // advances by the real 0.125 s.
    Frame(0.125f);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(unscaled, 0.875f);
    Time::SetTimeScale(1.f);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected; // after each 0.25 s frame of a 0.5 s tween 0 -> 1
    };
    // A frame landing on a loop boundary shows the start of the next loop, so Restart reads 0 at
    // 0.5 s while Yoyo reads 1. Incremental adds the full change again each loop and ends on 2.
    // After the last loop the final value is kept.
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 0.f, 0.5f, 1.f, 1.f}},
        {LoopType::Yoyo, 2, {0.5f, 1.f, 0.5f, 0.f, 0.f}},
        {LoopType::Incremental, 2, {0.5f, 1.f, 1.5f, 2.f, 2.f}},
        {LoopType::Yoyo, -1, {0.5f, 1.f, 0.5f, 0.f, 0.5f}},
    };
    for (const Case& c : cases) {
        value = 0.f;
        int steps = 0, completes = 0;
        Tween t = FloatTo(1.f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            Frame(0.25f);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type) << " x" << c.loops;
        // The five frames cover 1.25 s, which passes two loop ends in the endless case as well.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, c.loops < 0 ? 0 : 1);
        EXPECT_EQ(t.IsActive(), c.loops < 0);
        // The endless case is still running here. Left alive, it would write into the next case's
        // value and call lambdas whose counters have gone out of scope.
        t.Kill();
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    FloatTo(1.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(0.25f);
    value = 0.5f; // changed during the delay: the tween starts from here
    Frame(0.25f);
    EXPECT_EQ(value, 0.5f);
    Frame(0.25f);
    // Halfway from the new start 0.5 to 1. A start read at creation would have given 0.5 here.
    EXPECT_EQ(value, 0.75f);
    Frame(0.25f);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, PausePlayCompleteAndKill) {
    int completes = 0, kills = 0;
    Tween t = FloatTo(1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    t.Pause();
    Frame(0.25f);
    EXPECT_EQ(value, 0.f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frame(0.25f);
    EXPECT_EQ(value, 0.25f);
    // Completing jumps to the end value and raises the completion callback at once, without
    // waiting for a frame. Auto-kill then raises the kill callback too.
    t.Complete();
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    t.Play(); // calls on a dead tween do nothing
    t.Kill();
    EXPECT_EQ(kills, 1);

    // Kill with completion jumps to the end first.
    value = 0.f;
    Tween u = FloatTo(2.f, 1.f);
    // This tween has never been stepped, and completing it on kill still writes the end value.
    u.Kill(true);
    EXPECT_EQ(value, 2.f);
}

TEST_F(TweenTest, WithoutAutoKillItStaysAtTheEndAndRestarts) {
    int completes = 0;
    Tween t = FloatTo(1.f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(3, 0.25f);
    EXPECT_TRUE(t.IsActive());
    // The third frame is past the 0.5 s duration, and the tween is kept, complete, instead of
    // being killed.
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(value, 1.f);
    t.Restart();
    EXPECT_EQ(value, 0.f); // start value applied at once
    Frame(0.25f);
    EXPECT_EQ(value, 0.5f);
    Frame(0.25f);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completes, 2);
    t.Rewind();
    EXPECT_EQ(value, 0.f);
    Frame(0.25f);
    EXPECT_EQ(value, 0.f); // rewound tweens wait for Play
    // Jumping to a time writes the value immediately: 0.25 s of 0.5 s is halfway, with no frame
    // run.
    t.Goto(0.25f);
    EXPECT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DiesWithItsTargetObject) {
    GameObject* go = GameObject::Create("Mover");
    Transform& tr = go->GetTransform();
    int kills = 0;
    Tween t = Tweens::Move(tr, Vector3(10, 0, 0), 1.f).OnKill([&] { ++kills; });
    Frame(0.25f);
    EXPECT_GT(tr.Position().x, 0.f);
    World::Destroy(go);
    Frame(0.25f); // destroyed at the end of this frame
    // Destruction is deferred to the end of the previous frame, so it takes another frame for the
    // tween to notice that its target is gone.
    Frame(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);

    // A faded component dies with its tweens too, even through its interface.
    GameObject* g2 = GameObject::Create("Graphic");
    auto* probe = g2->AddComponent<FadeProbe>();
    Tween fade = Tweens::Fade(*probe, 0.f, 0.3f).SetEase(Ease::OutCubic);
    // The tween is made through the opacity interface yet is found by the component pointer, so
    // the key must identify the object and not one of its base-class addresses.
    EXPECT_TRUE(TweenManager::IsTweening(probe));
    World::DestroyImmediate(g2);
    Frame(0.1f);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, KillByTargetAndId) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Tweens::Move(a->GetTransform(), Vector3(1), 1.f);
    Tweens::Scale(a->GetTransform(), 2.f, 1.f);
    Tween tb = Tweens::Move(b->GetTransform(), Vector3(1), 1.f).SetId("b-move");
    // Both tweens of the first transform are matched by target, and the return value is how many
    // were hit. The one on the other object is untouched.
    EXPECT_EQ(TweenManager::Kill(&a->GetTransform()), 2);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    EXPECT_EQ(TweenManager::Pause("b-move"), 1);
    EXPECT_FALSE(tb.IsPlaying());
    EXPECT_EQ(TweenManager::Kill("b-move"), 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, FadeOfAGraphicEndsOnTheTargetOpacity) {
    GameObject* go = GameObject::Create("Graphic");
    auto* probe = go->AddComponent<FadeProbe>();
    Tweens::Fade(*probe, 0.f, 0.3f).SetEase(Ease::OutCubic);
    Frame(0.15f);
    // Half the time eased by OutCubic is 1 - 0.5 * 0.5 * 0.5 = 0.875, which leaves an opacity of
    // 0.125.
    EXPECT_NEAR(probe->alpha, 1.f - Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-5f);
    Frames(3, 0.1f);
    EXPECT_EQ(probe->alpha, 0.f);
}

TEST_F(TweenTest, ColourAndFillTweensShareTheirTargetsKey) {
    GameObject* go = GameObject::Create("Bar");
    auto* probe = go->AddComponent<FadeProbe>();
    Tweens::ColorTo(*probe, Color(0, 0, 1, 0.5f), 0.5f).SetEase(Ease::Linear);
    Tweens::FillAmount(*probe, 0.8f, 0.5f).SetEase(Ease::OutQuad);
    Frame(0.25f);
    EXPECT_NEAR(probe->color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(probe->color.a, 0.75f, 1e-6f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so the fill stands at 0.6.
    EXPECT_NEAR(probe->fill, 0.8f * 0.75f, 1e-6f);
    // Found through any of its bases: one object, one key.
    EXPECT_EQ(TweenManager::Kill(static_cast<ITweenFill*>(probe), true), 2);
    EXPECT_EQ(probe->color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(probe->fill, 0.8f);
}

TEST_F(TweenTest, UiGraphicsFadeTintFillAndShakeTheirAnchoredPosition) {
    GameObject* go = GameObject::Create("Tile");
    // The plain transform is swapped for a rectangular one before any tween or child refers to it,
    // and the cast relies on that requested type.
    auto& rt = static_cast<RectTransform&>(go->ReplaceTransform(RectTransform::StaticType()));
    rt.SetAnchoredPosition({40.f, -12.f});
    auto* image = go->AddComponent<Image>();
    image->SetFillAmount(0.f);
    auto* group = go->AddComponent<CanvasGroup>();
    GameObject* label = GameObject::Create("Label");
    // The label becomes a child of the tile, so destroying the tile at the end takes the text and
    // its tween with it.
    label->GetTransform().SetParent(&rt, false);
    auto* text = label->AddComponent<Text>();

    Tweens::Fade(*image, 0.f, 0.3f).SetEase(Ease::OutCubic);
    Tweens::Fade(*group, 0.5f, 0.3f).SetEase(Ease::Linear);
    Tweens::ColorTo(*text, Color(1, 0, 0, 1), 0.3f).SetEase(Ease::Linear);
    Tweens::FillAmount(*image, 0.8f, 0.3f).SetEase(Ease::Linear);
    // The tile's "no money" shake: 0.5 s, 20 along x, 15 vibrations, randomness 90, fading out.
    Tweens::ShakeAnchorPos(rt, 0.5f, {20.f, 0.f}, 15, 90.f, false, true);
    // Half of the 0.3 s tweens: the group goes from 1 toward 0.5 and reads 0.75, the text's green
    // from 1 toward 0 and reads 0.5, the fill from 0 toward 0.8 and reads 0.4.
    Frame(0.15f);
    EXPECT_NEAR(image->Alpha(), 1.f - Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-5f);
    EXPECT_NEAR(group->Alpha(), 0.75f, 1e-5f);
    EXPECT_NEAR(text->GetColor().g, 0.5f, 1e-5f);
    EXPECT_NEAR(image->FillAmount(), 0.4f, 1e-5f);
    float maxShake = std::fabs(rt.AnchoredPosition().x - 40.f);
    // Thirty frames make 0.5 s, more than the 0.35 s of shake left, so the loop also covers its
    // settling. With no strength on y, that coordinate must not change by even a rounding error.
    for (int i = 0; i < 30; ++i) {
        Frame(1.f / 60.f);
        maxShake = std::max(maxShake, std::fabs(rt.AnchoredPosition().x - 40.f));
        EXPECT_EQ(rt.AnchoredPosition().y, -12.f);
    }
    EXPECT_EQ(image->Alpha(), 0.f);
    EXPECT_EQ(image->FillAmount(), 0.8f);
    EXPECT_EQ(text->GetColor(), Color(1, 0, 0, 1));
    EXPECT_GT(maxShake, 1.f);
    EXPECT_LE(maxShake, 20.f + 1e-4f);
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(40.f, -12.f)); // back exactly

    // Killed with the graphic they drive.
    Tweens::AnchorPos(rt, {0.f, 0.f}, 1.f);
    Tweens::Fade(*text, 0.f, 1.f);
    // Two means that the five earlier tweens have already been removed.
    EXPECT_EQ(TweenManager::ActiveCount(), 2);
    World::Destroy(go);
    Frames(2, 0.1f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, FullTurnBeyond360AndLocalAxisSpin) {
    GameObject* go = GameObject::Create("Spinner");
    Transform& tr = go->GetTransform();
    // As an orientation, 360 degrees equals no rotation at all. The angle itself has to be
    // interpolated for the object to turn, which gives 90 degrees at 0.25 s.
    Tweens::LocalRotate(tr, Vector3(0, 360, 0), 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frame(0.25f);
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::right), 0.f, 1e-4f); // +z turned toward +x
    Frame(0.25f);
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::back), 0.f, 1e-4f);
    Frames(2, 0.25f); // (frames longer than a third of a second are cut short by the clock)
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::forward), 0.f, 1e-4f);

    // An endless spin adding 180 degrees a loop keeps turning the same way.
    Tween spin = Tweens::LocalRotate(tr, Vector3(0, 180, 0), 1.f, RotateMode::LocalAxisAdd)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    // Half a loop adds 90 degrees. The four frames after it add 180 more, and 270 degrees faces
    // left. Restarting from the original angle at the loop boundary would face right instead.
    Frames(2, 0.25f);
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::right), 0.f, 1e-4f);
    Frames(4, 0.25f);
    EXPECT_NEAR(glm::distance(tr.Forward(), Vec3::left), 0.f, 1e-4f);
    spin.Kill();
}

TEST_F(TweenTest, JumpsArcAbovePathAndLandOnTheEnd) {
    GameObject* go = GameObject::Create("Coin");
    Transform& tr = go->GetTransform();
    // Two hops in 1 s take 0.5 s each. Sideways movement is linear over the whole jump, so x is 1
    // at 0.25 s.
    Tweens::Jump(tr, Vector3(4, 0, 0), 2.f, 2, 1.f).SetEase(Ease::Linear);
    Frame(0.25f); // middle of the first hop
    EXPECT_NEAR(tr.Position().x, 1.f, 1e-5f);
    EXPECT_NEAR(tr.Position().y, 2.f, 1e-5f);
    Frame(0.25f); // between hops: on the line
    EXPECT_NEAR(tr.Position().y, 0.f, 1e-5f);
    Frame(0.125f);
    // At 0.625 s the second hop is a quarter done. The arc is a parabola, height * 4 * t * (1 -
    // t), giving 1.5.
    EXPECT_NEAR(tr.Position().y, 2.f * 4.f * 0.25f * 0.75f, 1e-5f);
    Frames(2, 0.25f);
    EXPECT_EQ(tr.Position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, PunchAndShakeReturnExactlyToTheirOrigin) {
    GameObject* go = GameObject::Create("Tile");
    Transform& tr = go->GetTransform();
    // Starting away from scale 1 and the origin shows that the offsets are applied relative to the
    // current values and that those are restored.
    tr.SetLocalScale(Vector3(1.5f));
    tr.SetPosition(Vector3(3, 4, 0));
    Tweens::PunchScale(tr, Vector3(0.5f), 0.4f, 10, 1.f);
    Tweens::ShakePosition(tr, 0.5f, Vector3(20, 0, 0), 15, 90.f, false, true);
    float maxScale = 0.f, maxShake = 0.f;
    bool scaleChanged = false;
    // Forty frames last about 0.67 s, enough for the 0.4 s punch and the 0.5 s shake to finish.
    for (int i = 0; i < 40; ++i) {
        Frame(1.f / 60.f);
        maxScale = std::max(maxScale, std::fabs(tr.LocalScale().x - 1.5f));
        maxShake = std::max(maxShake, std::fabs(tr.Position().x - 3.f));
        scaleChanged |= tr.LocalScale().x != 1.5f;
        EXPECT_EQ(tr.Position().y, 4.f); // strength only on x
        EXPECT_EQ(tr.Position().z, 0.f);
    }
    EXPECT_TRUE(scaleChanged);
    EXPECT_LE(maxScale, 0.5f + 1e-5f);
    EXPECT_GT(maxShake, 0.f);
    EXPECT_LE(maxShake, 20.f + 1e-4f);
    EXPECT_EQ(tr.LocalScale(), Vector3(1.5f));
    EXPECT_EQ(tr.Position(), Vector3(3, 4, 0));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, PunchesAndShakesMadeWithMotionReducedKeepTheirTimeAndStayPut) {
    GameObject* go = GameObject::Create("Badge");
    auto& rt = static_cast<RectTransform&>(go->ReplaceTransform(RectTransform::StaticType()));
    rt.SetAnchoredPosition({40.f, 10.f});
    Motion::SetReduced(true);
    bool punched = false, shaken = false;
    Tweens::PunchScale(rt, Vector3(0.5f), 0.4f).OnComplete([&] { punched = true; });
    Tweens::ShakeAnchorPos(rt, 0.5f, {20.f, 20.f}).OnComplete([&] { shaken = true; });
    // The switch goes back before the first frame, so the tweens must have taken it into account
    // when they were created.
    Motion::SetReduced(false);
    // Twenty frames are about 0.33 s, short of both durations. The fifteen that follow bring the
    // total to about 0.58 s, past both.
    for (int i = 0; i < 20; ++i) {
        Frame(1.f / 60.f);
        EXPECT_EQ(rt.LocalScale(), Vector3(1.f));
        EXPECT_EQ(rt.AnchoredPosition(), Vector2(40.f, 10.f));
    }
    EXPECT_FALSE(shaken); // still running: the callbacks come when they always did
    Frames(15);
    EXPECT_TRUE(punched);
    EXPECT_TRUE(shaken);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverSwingsPastTheStart) {
    GameObject* go = GameObject::Create("Icon");
    Transform& tr = go->GetTransform();
    Tweens::PunchScale(tr, Vector3(0.5f), 1.f, 6, 0.f);
    float lowest = 1.f, highest = 1.f;
    for (int i = 0; i < 70; ++i) {
        Frame(1.f / 60.f);
        lowest = std::min(lowest, tr.LocalScale().x);
        highest = std::max(highest, tr.LocalScale().x);
    }
    EXPECT_GE(lowest, 1.f);
    // The peak may fall between two frames, so the highest sample is allowed to differ slightly
    // from 1.5.
    EXPECT_NEAR(highest, 1.5f, 0.05f);
}

TEST_F(TweenTest, ErrorInACallbackStopsOnlyThatTween) {
    FloatTo(1.f, 0.25f).SetEase(Ease::Linear).OnUpdate([] { throw std::runtime_error("boom"); });
    float other = 0.f;
    Tweens::Value(0.f, 1.f, 0.5f, [&](float v) { other = v; }).SetEase(Ease::Linear);
    Frame(0.25f);
    Frame(0.25f);
    // The exception is logged and doesn't escape the frame, so the second tween reaches its end at
    // 0.5 s. The final count shows that the failing one was removed too.
    EXPECT_EQ(other, 1.f);
    EXPECT_TRUE(LoggedContains("boom"));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}
