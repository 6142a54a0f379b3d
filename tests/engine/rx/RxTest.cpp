/*
 * Drives the engine's reactive streams with hand-fed values and stepped frames, and compares what
 * reaches the subscribers with exact lists. Subjects and properties push values through operator
 * chains into lambdas that record them. The timed streams move on only when a test steps frames,
 * so the expected times are game time in whole steps. Many tests finish by checking HasObservers
 * or PendingCount, because a chain that has ended must also let go of its source and of the
 * scheduler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Observables.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/ProbeBehaviour.h"

using namespace engine;
using testing_support::ProbeBehaviour;

namespace {
class RxTest : public testing_support::EngineTest {};
} // namespace

TEST_F(RxTest, PropertyGivesTheCurrentValueThenChangesInSubscriptionOrder) {
    ReactiveProperty<int> count(3);
    // Each entry is the subscriber's letter plus the value, so one list proves both what arrived
    // and in which order.
    std::vector<std::string> seen;
    Subscription a = count.Subscribe([&](const int& v) { seen.push_back("a" + std::to_string(v)); });
    Subscription b = count.Subscribe([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
    count.SetValue(4);
    count.SetValue(4); // not a change
    count.SetValueAndForceNotify(4);
    a.Dispose();
    count = 5;
    EXPECT_EQ(seen, (std::vector<std::string>{"a3", "b3", "a4", "b4", "a4", "b4", "b5"}));
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_FALSE(b.IsDisposed());

    ReactiveProperty<int> copy = count; // the value, not the subscribers
    // Had the copy shared its subscribers, b would have added "b9" here.
    copy.SetValue(9);
    EXPECT_EQ(seen.back(), "b5");
    EXPECT_EQ(count.Value(), 5);
}

TEST_F(RxTest, SubjectDeliveryWhileSubscribersComeAndGo) {
    Subject<int> s;
    std::vector<std::string> seen;
    Subscription late;
    Subscription first;
    // The handle is declared before the lambda so that the handler can dispose its own
    // subscription. A subject sends nothing during Subscribe, so the handle is assigned by the
    // time the handler runs.
    first = s.Subscribe([&](const int& v) {
        seen.push_back("first" + std::to_string(v));
        if (v == 1) {
            // Added during a delivery: gets the next value, not this one.
            late = s.Subscribe([&](const int& x) { seen.push_back("late" + std::to_string(x)); });
            // Disposing itself in the middle of a delivery must not cut off those after it:
            // "second1" still follows "first1".
            first.Dispose();
        }
    });
    bool ended = false;
    // The returned handle is dropped and the subscriber still gets 1 and 2: letting go of a
    // Subscription does not end it, only disposing does.
    s.Subscribe([&](const int& v) { seen.push_back("second" + std::to_string(v)); }, [&] { ended = true; });
    s.OnNext(1);
    s.OnNext(2);
    s.OnCompleted();
    s.OnNext(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"first1", "second1", "second2", "late2"}));
    EXPECT_TRUE(ended);
    bool lateEnded = false;
    s.Subscribe([](const int&) {}, [&] { lateEnded = true; });
    EXPECT_TRUE(lateEnded); // an ended subject ends new subscribers at once
}

TEST_F(RxTest, ValueOperators) {
    Subject<int> s;
    std::vector<int> mapped, distinct, taken, skipped, whilst;
    bool takeEnded = false, whileEnded = false;
    // Each chain below subscribes to the same subject on its own, so one that ends early, such as
    // Take(2), leaves the others running. Here 1 and 3 are filtered out and 2, 2, 4, 4 become 20,
    // 20, 40, 40.
    s.AsObservable().Where([](const int& v) { return v % 2 == 0; }).Select([](const int& v) { return v * 10; })
        .Subscribe([&](const int& v) { mapped.push_back(v); });
    s.AsObservable().DistinctUntilChanged().Subscribe([&](const int& v) { distinct.push_back(v); });
    s.AsObservable().Take(2).Subscribe([&](const int& v) { taken.push_back(v); }, [&] { takeEnded = true; });
    s.AsObservable().Skip(3).Subscribe([&](const int& v) { skipped.push_back(v); });
    // The 3 that fails the test ends the stream and is not handed on itself.
    s.AsObservable().TakeWhile([](const int& v) { return v < 3; })
        .Subscribe([&](const int& v) { whilst.push_back(v); }, [&] { whileEnded = true; });
    for (int v : {1, 2, 2, 3, 4, 4}) s.OnNext(v);
    EXPECT_EQ(mapped, (std::vector<int>{20, 20, 40, 40}));
    EXPECT_EQ(distinct, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(taken, (std::vector<int>{1, 2}));
    EXPECT_TRUE(takeEnded);
    EXPECT_EQ(skipped, (std::vector<int>{3, 4, 4}));
    EXPECT_EQ(whilst, (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(whileEnded);

    // Take(1) of a property ends on its current value and lets go of it.
    ReactiveProperty<int> p(7);
    int got = 0;
    // The property delivers 7 while Subscribe is still running, so Take has to end the chain
    // before the caller holds a handle to it.
    p.AsObservable().Take(1).Subscribe([&](const int& v) { got = v; });
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(p.HasObservers());
}

TEST_F(RxTest, TakeUntilAnotherStream) {
    Subject<int> values;
    Subject<Unit> stop;
    std::vector<int> seen;
    bool ended = false;
    values.AsObservable().TakeUntil(stop.AsObservable()).Subscribe([&](const int& v) { seen.push_back(v); },
                                                                   [&] { ended = true; });
    values.OnNext(1);
    stop.OnNext(Unit{});
    values.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_TRUE(ended);
    // Ending by the other stream must release both sources, not just the one that carries the
    // values.
    EXPECT_FALSE(values.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST_F(RxTest, ThrottleHandsOnTheLastValueAfterAQuietSpell) {
    Subject<int> s;
    std::vector<std::pair<int, double>> out;
    s.AsObservable().Throttle(0.4).Subscribe([&](const int& v) { out.emplace_back(v, Time::TimeSinceStart()); });
    s.OnNext(1);
    // The wait is checked once a frame: 0.4 s has not passed at 0.25, so the value comes out at
    // 0.5. Quarter seconds are exact in binary, which lets the times below be compared for
    // equality.
    Frames(2, 0.25f); // 0.5 s: quiet for 0.4 s -> 1
    s.OnNext(2);
    Frame(0.25f);
    // Sent at 0.75, this replaces the waiting 2, which is never handed on. At 1.0 only 0.25 s have
    // been quiet; at 1.25 it is 0.5 s and 3 comes out.
    s.OnNext(3); // restarts the wait
    Frame(0.25f);
    EXPECT_EQ(out.size(), 1u);
    Frame(0.25f);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], std::make_pair(1, 0.5));
    EXPECT_EQ(out[1], std::make_pair(3, 1.25));
    // Game time: a stopped clock holds the value back.
    s.OnNext(4);
    Time::SetTimeScale(0.f);
    Frames(4, 0.25f);
    EXPECT_EQ(out.size(), 2u);
    Time::SetTimeScale(1.f);
    Frames(2, 0.25f);
    EXPECT_EQ(out.back().first, 4);
}

namespace {
// The input hint's lock: changes grouped into runs separated by 0.4 s of
// quiet; a run of exactly one change to "touching" locks.
struct LockWatcher {
    bool locked = false;
    double lockedAt = -1.0;
    Subscription sub;
    // The input is used twice: as the values to collect and, throttled, as the signal that closes
    // a run. A property gives its current value on subscribing, so the state at the start is the
    // first entry of the first run. The handler keeps this, so the watcher must stay where it is,
    // and sub must be disposed before it goes away.
    explicit LockWatcher(const ReactiveProperty<bool>& input) {
        sub = input.AsObservable()
                  .Buffer(input.AsObservable().Throttle(0.4))
                  .Where([](const std::vector<bool>& run) { return run.size() == 1 && run[0]; })
                  .Take(1)
                  .Subscribe([this](const std::vector<bool>&) {
                      locked = true;
                      lockedAt = Time::TimeSinceStart();
                  });
    }
};
} // namespace

TEST_F(RxTest, ThrottleBufferRuleShortTapVersusLongHold) {
    const float dt = 1.f / 60.f;
    struct Case {
        const char* name;
        bool touchingAtShow;
        double pressAt, releaseAt; // seconds after showing; < 0: never
        bool locks;
        double lockAt;
    };
    // Short tap: the starting false forms the run [false] at 0.4, then the press and release fall
    // into one run [true, false] closed at 1.6, so neither locks. Long hold: [true] closes at 1.4,
    // 0.4 s after the press. A release at 1.45 comes too late to join that run. Touching when
    // shown: the starting value alone is the run, closed at 0.4.
    const Case cases[] = {
        {"short tap", false, 1.0, 1.2, false, 0},
        {"long hold", false, 1.0, 2.0, true, 1.4},
        {"held past release time", false, 1.0, 1.45, true, 1.4},
        {"touching when shown", true, -1, -1, true, 0.4},
    };
    for (const Case& c : cases) {
        ReactiveProperty<bool> hasInput(c.touchingAtShow);
        // The clock runs on from case to case, so times are measured from here.
        const double shownAt = Time::TimeSinceStart();
        LockWatcher w(hasInput);
        // 180 frames are 3 s, well past 1.6, when the last run of the short tap closes.
        for (int i = 0; i < 180; ++i) {
            double t = Time::TimeSinceStart() - shownAt;
            // Repeated every frame while held, but setting an equal value is not a change, so it
            // neither adds to the run nor restarts the quiet time.
            if (c.pressAt >= 0 && t >= c.pressAt && t < c.releaseAt) hasInput.SetValue(true);
            if (c.releaseAt >= 0 && t >= c.releaseAt) hasInput.SetValue(false);
            Frame(dt);
        }
        EXPECT_EQ(w.locked, c.locks) << c.name;
        if (c.locks) {
            // Presses and quiet spells are both noticed on frame boundaries, hence the allowance
            // of two and a half frames, about 0.04 s.
            EXPECT_NEAR(w.lockedAt - shownAt, c.lockAt, 2.5 * dt) << c.name;
        }
        EXPECT_EQ(hasInput.HasObservers(), !c.locks) << c.name; // a lock ends the watcher
        // A case that did not lock is still listening; disposing the end of the chain must release
        // both of its uses of the input.
        w.sub.Dispose();
        EXPECT_FALSE(hasInput.HasObservers()) << c.name;
    }
}

TEST_F(RxTest, FrameStreamSampledEvery30FramesUntilDisabled) {
    GameObject* go = GameObject::Create("CoinsCounter");
    auto* window = go->AddComponent<ProbeBehaviour>();
    std::vector<int> frames;
    bool ended = false;
    // Frames are counted from here, as the counter need not be at 0.
    const int start = Time::FrameCount();
    Observables::UpdateAsObservable(*window)
        .SampleFrame(30)
        .TakeUntilDisable(*window)
        .Subscribe([&](const Unit&) { frames.push_back(Time::FrameCount() - start); }, [&] { ended = true; });
    Frames(95);
    EXPECT_EQ(frames, (std::vector<int>{30, 60, 90}));
    window->SetEnabled(false);
    Frame();
    EXPECT_TRUE(ended);
    window->SetEnabled(true);
    // 40 frames are more than one sampling period, so a stream that had only paused would add a
    // fourth entry.
    Frames(40);
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(RxScheduler::PendingCount(), 0u); // nothing left running
}

TEST_F(RxTest, UpdateStreamOnlyWhileEnabledAndEndsWithItsComponent) {
    GameObject* go = GameObject::Create("Watcher");
    auto* c = go->AddComponent<ProbeBehaviour>();
    int ticks = 0;
    bool ended = false;
    Observables::UpdateAsObservable(*c).Subscribe([&](const Unit&) { ++ticks; }, [&] { ended = true; });
    Frames(3);
    // An inactive object pauses the stream without ending it: 3 ticks, none, then 2 make 5.
    go->SetActive(false);
    Frames(3);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 5);
    World::Destroy(go);
    Frames(2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(ticks, 6); // the frame of the Destroy call still ticks
}

TEST_F(RxTest, SubscriptionsTiedToAnOwnerEndWithIt) {
    ReactiveProperty<int> score(0);
    GameObject* owner = GameObject::Create("Presenter");
    std::vector<int> seen;
    Subscription s = score.Subscribe([&](const int& v) { seen.push_back(v); });
    s.AddTo(*owner);
    score = 1;
    World::DestroyImmediate(owner);
    score = 2; // nothing reaches a dead owner, even before the end of the frame
    EXPECT_TRUE(s.IsDisposed());
    Frame();
    EXPECT_FALSE(score.HasObservers());
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));

    // Destroyed at the end of a frame: let go of at that frame's end.
    GameObject* other = GameObject::Create("Other");
    // Subscribing hands over the current value at once, and the owner keeps the subscription's end
    // although the handle is a temporary.
    score.Subscribe([&](const int& v) { seen.push_back(v); }).AddTo(*other);
    World::Destroy(other);
    Frame();
    EXPECT_FALSE(score.HasObservers());
}

TEST_F(RxTest, CompositeSubscriptionEndsItsGroup) {
    Subject<int> s;
    int n = 0;
    CompositeSubscription group;
    s.Subscribe([&](const int&) { ++n; }).AddTo(group);
    s.Subscribe([&](const int&) { ++n; }).AddTo(group);
    s.OnNext(0);
    EXPECT_EQ(group.Count(), 2u);
    // The first OnNext counted 2, the next finds nobody, and the one after reaches just the new
    // member, giving 3.
    group.Clear(); // ends these, stays usable
    s.OnNext(0);
    s.Subscribe([&](const int&) { ++n; }).AddTo(group);
    s.OnNext(0);
    EXPECT_EQ(n, 3);
    group.Dispose();
    Subscription after = s.Subscribe([&](const int&) { ++n; });
    group.Add(after); // disposed at once
    s.OnNext(0);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(after.IsDisposed());

    GameObject* owner = GameObject::Create("Window");
    CompositeSubscription tied;
    tied.AddTo(*owner);
    // The end passes down in two steps: the owner's destruction disposes the group, which disposes
    // this subscription.
    s.Subscribe([&](const int&) { ++n; }).AddTo(tied);
    World::Destroy(owner);
    Frame();
    EXPECT_TRUE(tied.IsDisposed());
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(RxTest, TimerAndInterval) {
    std::vector<double> timer, interval;
    Observables::Timer(0.5).Subscribe([&](const Unit&) { timer.push_back(Time::TimeSinceStart()); });
    Subscription i = Observables::Interval(0.25).Subscribe(
        [&](const int64_t&) { interval.push_back(Time::TimeSinceStart()); });
    Frames(4, 0.25f);
    i.Dispose();
    Frames(2, 0.25f);
    EXPECT_EQ(timer, (std::vector<double>{0.5}));
    EXPECT_EQ(interval, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    // The timer must leave the scheduler after firing once, and the interval when it is disposed.
    EXPECT_EQ(RxScheduler::PendingCount(), 0u);
}

TEST_F(RxTest, PropertyWrittenAsItsValue) {
    ReactiveProperty<bool> p;
    LoadContext ctx("window.prefab.json");
    // The JSON holds the bare value, with no object around it. The property starts out false, so
    // true can only come from the read; a string is refused with DataError, not converted.
    FieldCodec<ReactiveProperty<bool>>::Read(p, nlohmann::json(true), ctx);
    EXPECT_TRUE(p.Value());
    EXPECT_THROW(FieldCodec<ReactiveProperty<bool>>::Read(p, nlohmann::json("yes"), ctx), DataError);
}
