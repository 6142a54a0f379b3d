/*
 * Exercises coroutine routines against a simulated frame clock. A coroutine is handed to a
 * behaviour's StartRoutine or to Routines::Start and runs at once up to its first wait; later
 * Frame or Frames calls resume it. Progress is read through counters, flags and a log that the
 * coroutines hold by reference, so those locals must outlive the frames being run. The cases cover
 * waiting, nesting, stopping and errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/ProbeBehaviour.h"

using namespace engine;
using testing_support::ProbeBehaviour;

class Routines_ : public testing_support::EngineTest {};

namespace {
// Counts before it waits, so n is one more than the frames run since the start: two frames give 3.
Routine CountFrames(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}
Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await WaitForSeconds(0.1);
    log.push_back("inner end");
}
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}
Routine Throws(int& reached) {
    co_await NextFrame();
    ++reached;
    throw std::runtime_error("boom");
}
Routine CatchesChild(bool& caught) {
    try {
        // Throws keeps a reference to r, which stays valid because it lives in this suspended
        // coroutine's own frame.
        int r = 0;
        co_await Throws(r);
    } catch (const std::runtime_error&) {
        caught = true;
    }
}
} // namespace

TEST_F(Routines_, RunsAtOnceThenOncePerFrameAndStopsWithItsObject) {
    GameObject* go = GameObject::Create("R");
    auto* b = go->AddComponent<ProbeBehaviour>();
    int n = 0;
    RoutineHandle h = b->StartRoutine(CountFrames(n));
    EXPECT_EQ(n, 1);
    Frame();
    Frame();
    EXPECT_EQ(n, 3);
    b->SetEnabled(false); // a disabled behaviour keeps its routines
    Frame();
    EXPECT_EQ(n, 4);
    go->SetActive(false); // switching the object off stops them
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(n, 4);
    // Not started on an inactive object.
    go->SetActive(false);
    // The refused start returns a handle that tests false.
    EXPECT_FALSE(b->StartRoutine(CountFrames(n)));
    EXPECT_TRUE(LoggedContains("couldn't be started"));
}

TEST_F(Routines_, SecondsFollowTimeScaleAndRealtimeDoesNot) {
    int game = 0, real = 0;
    // The flag comes in as a parameter because a coroutine keeps its parameters in its frame,
    // while captures would stay in the lambda object.
    auto waitGame = [](int& flag) -> Routine {
        co_await WaitForSeconds(1.0);
        flag = 1;
    };
    auto waitReal = [](int& flag) -> Routine {
        co_await WaitForSecondsRealtime(1.0);
        flag = 1;
    };
    Routines::Start(waitGame(game));
    Routines::Start(waitReal(real));
    Time::SetTimeScale(0.5f);
    Frames(30, 1.f / 30.f); // one real second, half a game second
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    // In total 61 frames of 1/30 s at half speed make about 1.017 game seconds, just past the wait
    // of 1.0.
    Frames(31, 1.f / 30.f);
    EXPECT_EQ(game, 1);
}

TEST_F(Routines_, NestedRoutinesRunInOrderAndStoppedOnesNeverResume) {
    std::vector<std::string> log;
    RoutineHandle h = Routines::Start(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Frames(10);
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FALSE(h.IsRunning());

    log.clear();
    RoutineHandle h2 = Routines::Start(Outer(log));
    Routines::Stop(h2);
    Frames(20);
    // Both entries date from the start itself. Stopping the outer handle also keeps the inner wait
    // from resuming, or "inner end" would follow.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Routines_, AnExceptionEndsOnlyItsRoutine) {
    int reached = 0, counted = 0;
    Routines::Start(Throws(reached));
    Routines::Start(CountFrames(counted));
    Frames(3);
    EXPECT_EQ(reached, 1);
    // One count at the start plus three frames: the error next to it cost this routine no frame.
    EXPECT_EQ(counted, 4);
    EXPECT_TRUE(LoggedContains("Routine ended by an error: boom"));
    bool caught = false;
    Routines::Start(CatchesChild(caught));
    Frames(2);
    EXPECT_TRUE(caught);
}

TEST_F(Routines_, WaitUntilAndAwaitingAHandle) {
    bool flag = false;
    int after = 0;
    auto waiter = [](bool& f, int& a) -> Routine {
        co_await WaitUntil([&f] { return f; });
        ++a;
    };
    RoutineHandle h = Routines::Start(waiter(flag, after));
    auto second = [](RoutineHandle other, int& a) -> Routine {
        co_await other;
        a += 10;
    };
    Routines::Start(second(h, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    flag = true;
    Frames(2);
    // 1 from the waiter plus 10 from the routine awaiting its handle, so each went on exactly
    // once.
    EXPECT_EQ(after, 11);
}
