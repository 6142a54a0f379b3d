/*
 * Tests the window stack of WindowsController: drawing order, hiding against closing, the request
 * queue, clip-driven windows, the dimming background and the awaitable waits. Small window types
 * stand in for real ones and record what the controller calls on them, partly in counters shared
 * through a static. Each test gets its own controller from a test asset, drives it through the
 * public calls, and steps frames by hand before checking. The stepping matters because closes,
 * queued requests and fades finish on later frames, so a check made straight after a call sees the
 * state in between.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Assets.h"
#include "game/ui/framework/BackgroundController.h"
#include "game/ui/framework/ClickHandlerMediator.h"
#include "game/ui/framework/WindowsController.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

namespace windows_test {
// Tallies of the callbacks that TestWindowA receives; the other window types do not touch them.
struct Counts {
    int inits = 0, showed = 0, hided = 0;
};
// The function-local static is one instance for the whole process, so counts outlive a window that
// is closed and also outlive a test. That lets a test compare a first copy of a window with a
// fresh one.
inline Counts& C() {
    static Counts c;
    return c;
}
class TestWindowA : public Window {
    ENGINE_TYPE(TestWindowA)
public:
    static void Reflect(engine::Reflector&) {}

protected:
    void OnInit() override { ++C().inits; }
    void OnShowed() override { ++C().showed; }
    void OnHided() override { ++C().hided; }
};
class TestWindowB : public Window {
    ENGINE_TYPE(TestWindowB)
public:
    static void Reflect(engine::Reflector&) {}
};
// A smaller ZOrder() means nearer the viewer, so -5 puts this window above the ones that keep the
// default order. It is also the only type here that asks for the background and lets a click on it
// close the window.
class TestTopWindow : public Window {
    ENGINE_TYPE(TestTopWindow)
public:
    static void Reflect(engine::Reflector&) {}
    int ZOrder() const override { return -5; }
    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return true; }
};
// Order 4 places this window under the default ones even when it is shown last. Each OnShow
// argument is kept, so args reveals both how often the window was shown and with what.
class TestLowWindow : public ParameterWindow<int> {
    ENGINE_TYPE(TestLowWindow)
public:
    static void Reflect(engine::Reflector&) {}
    int ZOrder() const override { return 4; }
    std::vector<int> args;

protected:
    void OnShow(int a) override { args.push_back(a); }
};
// Joins both arguments into one string, so 3 and "x" are recorded as "3x" and a swapped or lost
// argument would show.
class TestPairWindow : public ParameterWindow<int, std::string> {
    ENGINE_TYPE(TestPairWindow)
public:
    static void Reflect(engine::Reflector&) {}
    std::vector<std::string> shown;

protected:
    void OnShow(int a, std::string b) override { shown.push_back(std::to_string(a) + b); }
};
// Has no behaviour of its own: the waiting for a clip that the tests see comes from the base class
// and the window's template, not from this class.
class TestAnimatedWindow : public Window {
    ENGINE_TYPE(TestAnimatedWindow)
public:
    static void Reflect(engine::Reflector&) {}
};
class TestBrokenAnimWindow : public Window {
    ENGINE_TYPE(TestBrokenAnimWindow)
public:
    static void Reflect(engine::Reflector&) {}
};
// Registered like the others but without a template, so that creating it fails.
class TestNoTemplateWindow : public Window {
    ENGINE_TYPE(TestNoTemplateWindow)
public:
    static void Reflect(engine::Reflector&) {}
};
ENGINE_COMPONENT(TestNoTemplateWindow, game::Window)
ENGINE_COMPONENT(TestWindowA, game::Window)
ENGINE_COMPONENT(TestWindowB, game::Window)
ENGINE_COMPONENT(TestTopWindow, game::Window)
ENGINE_COMPONENT(TestLowWindow, game::Window)
ENGINE_COMPONENT(TestPairWindow, game::Window)
ENGINE_COMPONENT(TestAnimatedWindow, game::Window)
ENGINE_COMPONENT(TestBrokenAnimWindow, game::Window)
} // namespace windows_test

using namespace windows_test;

class WindowsTest : public testing_support::EngineTest {
protected:
    WindowsController* W = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before any window is made, or counts left by an earlier test in the same
        // process would be added to this one's.
        C() = Counts{};
        W = Assets::CreateImmortal<WindowsController>("Main/TestWindows");
        ASSERT_NE(W, nullptr);
        W->Init();
    }
    // Names from the bottom of the stack to the top, so back() is the topmost window.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> v;
        for (Window* w : W->GetVisibleStack()) v.push_back(w->GetGameObject().Name());
        return v;
    }
    // The test asset must hold this path with a RectTransform on it, because the result of the
    // cast is dereferenced directly.
    engine::RectTransform& Background() {
        return *dynamic_cast<engine::RectTransform*>(W->GetTransform().Find("Container/Background"));
    }
};

TEST_F(WindowsTest, StackOrdersByZOrderAndBackgroundSitsUnderTheTopmost) {
    W->ShowWindow<TestWindowA>();
    W->ShowWindow<TestWindowB>();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"TestWindowA", "TestWindowB"})); // equal: later above
    W->ShowWindow<TestLowWindow>(7);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"TestLowWindow", "TestWindowA", "TestWindowB"}));
    // Sibling indices follow the stack from 1 (the background keeps 0 while no window needs it).
    for (size_t i = 0; i < W->GetVisibleStack().size(); ++i)
        EXPECT_EQ(W->GetVisibleStack()[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i) + 1);
    EXPECT_EQ(Background().GetSiblingIndex(), 0);
    W->ShowWindow<TestTopWindow>();
    EXPECT_EQ(StackNames().back(), "TestTopWindow");
    // The background moves directly under the topmost; the windows below keep their drawing order.
    const int top = W->GetWindow<TestTopWindow>()->GetTransform().GetSiblingIndex();
    // Four windows and the background share the container, giving indices 0 to 4: the three lower
    // windows take 0 to 2, the background 3 and the topmost window 4.
    EXPECT_EQ(top, 4);
    EXPECT_EQ(Background().GetSiblingIndex(), top - 1);
    // Stops one short of the end, since the topmost window's sibling index is one more than its
    // stack index once the background sits below it.
    for (size_t i = 0; i + 1 < W->GetVisibleStack().size(); ++i)
        EXPECT_EQ(W->GetVisibleStack()[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i));
    EXPECT_FLOAT_EQ(Background().LocalPosition().z, -5.f);
    EXPECT_EQ(Background().OffsetMin(), engine::Vector2(-100.f, -100.f));
    EXPECT_EQ(*W->GetTopmostWindowName(), "TestTopWindow");
    EXPECT_EQ(W->ReportWindowStack(), "TestLowWindow (TestLowWindow), TestWindowA (TestWindowA), TestWindowB (TestWindowB), "
                                      "TestTopWindow (TestTopWindow)");
    EXPECT_TRUE(W->IsWindowVisible<TestWindowA>());
    EXPECT_TRUE(W->HasAnyOf({typeid(TestLowWindow)}));
    // A parameter window's OnShow runs on every Show, visible or not.
    W->ShowWindow<TestLowWindow>(8);
    EXPECT_EQ(W->GetWindow<TestLowWindow>()->args, (std::vector<int>{7, 8}));
    // Windows placed above or below it later do not make it run OnShowed again.
    EXPECT_EQ(C().showed, 1); // TestWindowA showed once
}

TEST_F(WindowsTest, HideCloseAndFreshCopies) {
    auto* a = W->ShowWindow<TestWindowA>();
    EXPECT_EQ(C().inits, 1);
    a->Hide();
    EXPECT_FALSE(a->IsVisible());
    // The name suggests a hide in progress, but a window that has finished hiding counts too: this
    // stays false until the window is shown again. EtherIsFree() looks at visible windows only, so
    // it is true here.
    EXPECT_FALSE(W->ThereIsNoHidingWindows());
    EXPECT_TRUE(W->EtherIsFree());
    a->Hide(); // hidden already: nothing
    EXPECT_EQ(C().hided, 1);
    a->Show();
    EXPECT_TRUE(W->ThereIsNoHidingWindows());
    // A Ref turns false when its object is destroyed. The raw pointer gives no such sign and must
    // not be followed after the frames below.
    engine::Ref<Window> ref(a);
    a->Close();
    EXPECT_EQ(W->GetWindow<TestWindowA>(), a); // the close step runs on a later frame
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(W->GetWindow<TestWindowA>(), nullptr);
    W->GetOrCreateWindow<TestWindowA>();
    EXPECT_EQ(C().inits, 2); // a fresh copy runs OnInit again
    // GetOrCreateWindow makes the window without showing it, so the stack stays empty.
    EXPECT_EQ(W->ReportWindowStack(), "EMPTY");
}

TEST_F(WindowsTest, QueuedRequestsRunOnePerClosedWindow) {
    W->ShowAfter<TestWindowA>(); // nothing visible: at once
    EXPECT_TRUE(W->IsWindowVisible<TestWindowA>());
    W->ShowAfter<TestWindowB>();
    W->ShowAfter<TestTopWindow>();
    EXPECT_EQ(W->QueuedRequests(), 2u);
    W->GetWindow<TestWindowA>()->Hide(); // a hide does not start a request
    Frames(2);
    EXPECT_EQ(W->QueuedRequests(), 2u);
    // The window is already hidden here, yet its close still releases a request, and just one:
    // TestWindowB shows while TestTopWindow stays queued.
    W->GetWindow<TestWindowA>()->Close();
    Frames(2);
    EXPECT_TRUE(W->IsWindowVisible<TestWindowB>());
    EXPECT_FALSE(W->IsWindowVisible<TestTopWindow>());
    W->GetWindow<TestWindowB>()->Close();
    Frames(2);
    EXPECT_TRUE(W->IsWindowVisible<TestTopWindow>());
    EXPECT_EQ(W->QueuedRequests(), 0u);

    // The topmost closes with a request waiting: the background keeps its state for it.
    auto* bg = W->GetTransform().Find("Container")->GetGameObject().GetComponent<BackgroundController>();
    // Lets the fade-in of the background finish, so the checks below start from a settled state.
    Frames(30);
    W->ShowAfter<TestWindowA>();
    W->GetWindow<TestTopWindow>()->Close();
    EXPECT_FALSE(bg->HideInProgress());
    EXPECT_TRUE(Background().GetGameObject().ActiveSelf());
    Frames(2);
    EXPECT_TRUE(W->IsWindowVisible<TestWindowA>());
    EXPECT_TRUE(bg->HideInProgress()); // the new topmost needs none
}

TEST_F(WindowsTest, AnimatedWindowsWaitForTheirClipAndNeedSettings) {
    auto* w = W->GetOrCreateWindow<TestAnimatedWindow>();
    int shows = 0;
    static_cast<Window*>(w)->OnShow.Add([&](Window*) { ++shows; });
    w->Show();
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(w->IsVisible());
    // The test plays the part of the clip's end. The window counts as visible from Show() on, but
    // OnShow fires only at this call.
    w->AnimationComplete();
    EXPECT_EQ(shows, 1);
    w->AnimationComplete(); // no animation running: nothing
    EXPECT_EQ(shows, 1);
    w->Hide();
    EXPECT_TRUE(w->IsVisible()); // still visible during the close animation
    // Pointer input is cut off as soon as the close animation starts, so a window on its way out
    // takes no more clicks.
    EXPECT_FALSE(w->GetGameObject().GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
    w->AnimationComplete();
    EXPECT_FALSE(w->IsVisible());

    try {
        // The throw comes from creation itself, before any Show(); reaching FAIL() means the
        // missing settings went unnoticed.
        W->GetOrCreateWindow<TestBrokenAnimWindow>();
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Window with Animator must have WindowAnimationSettings component.");
    }
}

TEST_F(WindowsTest, BackgroundFadesAndAClickClosesOnlyWhenAllowed) {
    // The controller sits on the container: the image it fades is switched off between fades.
    auto* bg = W->GetTransform().Find("Container")->GetGameObject().GetComponent<BackgroundController>();
    auto& imageObject = Background().GetGameObject();
    auto* image = imageObject.GetComponent<engine::Image>();
    EXPECT_FALSE(imageObject.ActiveSelf());
    W->ShowWindow<TestTopWindow>();
    EXPECT_TRUE(bg->ShowInProgress());
    Frames(30);
    EXPECT_FALSE(bg->ShowInProgress());
    EXPECT_NEAR(image->GetColor().a, 0.787f, 1e-5f);
    EXPECT_TRUE(imageObject.ActiveSelf());
    W->GetWindow<TestTopWindow>()->Hide();
    Frames(30);
    EXPECT_FALSE(imageObject.ActiveSelf());
    W->ShowWindow<TestTopWindow>();
    // Few enough frames to leave the fade unfinished, which the mirrored progress check needs.
    Frames(3);
    // Hiding part way through a fade-in continues from the mirrored progress.
    float progress = bg->CurrentProgress();
    bg->Hide();
    // For example, a fade-in stopped at 0.3 becomes a fade-out that starts at 0.7, with only the
    // remaining 0.3 to run.
    EXPECT_NEAR(bg->CurrentProgress(), 1.f - progress, 1e-5f);
    bg->Show();
    bg->Show(); // already fading in: nothing
    Frames(30);
    // The click catcher closes a window that allows it.
    imageObject.GetComponent<ClickHandlerMediator>()->OnClick.Invoke();
    Frames(2);
    // Null rather than merely invisible: the click closes the window, it does not just hide it.
    EXPECT_EQ(W->GetWindow<TestTopWindow>(), nullptr);
}

TEST_F(WindowsTest, WaitRoutinesAndMissingTemplates) {
    bool done = false;
    // The routine takes its data as parameters, not captures: a coroutine keeps its parameters in
    // its own frame, while captures live in the lambda object. The bool is still a reference, so
    // it must outlive the routine.
    auto waitClose = [](WindowsController* w, bool& d) -> engine::Routine {
        co_await w->WaitForWindowClose<TestWindowA>();
        d = true;
    };
    engine::Routines::Start(waitClose(W, done));
    EXPECT_TRUE(done); // no window: ends in the same frame
    done = false;
    W->ShowWindow<TestWindowA>();
    auto closeAndWait = [](WindowsController* w, bool& d) -> engine::Routine {
        co_await w->CloseWindowAndWait<TestWindowA>();
        d = true;
    };
    engine::Routines::Start(closeAndWait(W, done));
    Frames(3);
    EXPECT_TRUE(done);
    done = false;
    // TestWindowB is never made in this test, so only the 0.1 second limit can end this wait.
    auto waitTime = [](WindowsController* w, bool& d) -> engine::Routine {
        co_await w->WaitForWindowForTime<TestWindowB>(0.1f);
        d = true;
    };
    engine::Routines::Start(waitTime(W, done));
    Frames(10);
    EXPECT_TRUE(done);

    // A window type without a template fails and registers nothing.
    try {
        W->GetOrCreateWindow<TestNoTemplateWindow>();
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Asset is null, it cant be instantiated");
    }
    EXPECT_EQ(W->GetWindow<TestNoTemplateWindow>(), nullptr);
}

// Every queued form waits while a window is up and runs when the screen is
// free; the immediate forms show at once on an empty screen, the action form
// is always queued.
TEST_F(WindowsTest, QueuedFormsWaitForTheScreenToBeFree) {
    // One way of queuing a window, run first on a busy screen and then on a free one. The shown
    // check is separate from the request because the forms open different windows with different
    // arguments.
    struct Case {
        const char* form;
        std::function<void(WindowsController&, std::vector<std::string>&)> request;
        bool atOnceWhenFree;
        std::function<bool(WindowsController&)> shown;
        std::vector<std::string> events; // what the request's callbacks saw, after the target closes
    };
    auto pairShown = [](WindowsController& w) { return w.IsWindowVisible<TestPairWindow>(); };
    const Case cases[] = {
        {"ShowAfter<T>()", [](WindowsController& w, auto&) { w.ShowAfter<TestWindowB>(); }, true,
         [](WindowsController& w) { return w.IsWindowVisible<TestWindowB>(); }, {}},
        {"ShowAfter<T>(a)", [](WindowsController& w, auto&) { w.ShowAfter<TestLowWindow>(7); }, true,
         [](WindowsController& w) {
             auto* low = w.GetWindow<TestLowWindow>();
             // The null test comes first because the window does not exist until the request runs.
             // Comparing with exactly one entry also proves a single OnShow, and it holds in both
             // halves of the test since the closed window is replaced by a copy with empty args.
             return low && w.IsWindowVisible<TestLowWindow>() && low->args == std::vector<int>{7};
         },
         {}},
        {"ShowAfter<T>(a1, a2)", [](WindowsController& w, auto&) { w.ShowAfter<TestPairWindow>(3, std::string("x")); }, true,
         [](WindowsController& w) {
             auto* p = w.GetWindow<TestPairWindow>();
             return p && w.IsWindowVisible<TestPairWindow>() && p->shown == std::vector<std::string>{"3x"};
         },
         {}},
        {"ShowAfterWithClose",
         [](WindowsController& w, std::vector<std::string>& seen) {
             // Writes into the caller's vector by reference, so the target must be closed before
             // that vector goes out of scope.
             w.ShowAfterWithClose<TestPairWindow>(4, std::string("y"), [&seen](Window*) { seen.push_back("closed"); });
         },
         true, pairShown, {"closed"}},
        {"ShowAfter<T>(action)",
         [](WindowsController& w, std::vector<std::string>& seen) {
             // A lambda has a type of its own; wrapping it gives the call the exact std::function
             // type of the action form.
             w.ShowAfter<TestWindowB>(std::function<void(TestWindowB*)>([&seen](TestWindowB*) { seen.push_back("action"); }));
         },
         false, [](WindowsController& w) { return w.IsWindowVisible<TestWindowB>(); }, {"action"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<std::string> seen;
        // Busy screen: nothing shows until the window on it has closed.
        W->ShowWindow<TestWindowA>();
        c.request(*W, seen);
        Frames(3);
        EXPECT_FALSE(c.shown(*W));
        EXPECT_EQ(W->QueuedRequests(), 1u);
        W->GetWindow<TestWindowA>()->Close();
        Frames(2);
        EXPECT_TRUE(c.shown(*W));
        EXPECT_EQ(W->QueuedRequests(), 0u);
        W->CloseVisibleStack();
        Frames(2);
        ASSERT_FALSE(W->HasAnyVisible());
        // Compared only after the target has closed, because the "closed" event does not exist
        // before then.
        EXPECT_EQ(seen, c.events);

        // Free screen.
        c.request(*W, seen);
        Frames(1);
        EXPECT_EQ(c.shown(*W), c.atOnceWhenFree);
        EXPECT_EQ(W->QueuedRequests(), c.atOnceWhenFree ? 0u : 1u);
        W->CloseVisibleStack();
        Frames(2);
        // Only the action form gets here with a request left. Showing and closing TestWindowA
        // releases it, and the second CloseVisibleStack() removes the window it opened. Without
        // this the request would be counted in the next case, and its action would write to a
        // vector that no longer exists.
        while (W->QueuedRequests() > 0) { // an always-queued request waits for the next close
            W->ShowWindow<TestWindowA>();
            W->GetWindow<TestWindowA>()->Close();
            Frames(2);
            W->CloseVisibleStack();
            Frames(2);
        }
    }
}

TEST_F(WindowsTest, ShowWithDelayMakesTheWindowAtOnceAndShowsItLater) {
    // Start() runs the routine up to its first wait, so the window already exists on the next line
    // with no frame in between.
    engine::Routines::Start(W->ShowWithDelay<TestWindowA>(0.5f));
    ASSERT_NE(W->GetWindow<TestWindowA>(), nullptr);
    EXPECT_FALSE(W->IsWindowVisible<TestWindowA>());
    Frames(25, 0.016f); // 0.4 s
    EXPECT_FALSE(W->IsWindowVisible<TestWindowA>());
    Frames(10, 0.016f); // 0.56 s
    EXPECT_TRUE(W->IsWindowVisible<TestWindowA>());
    EXPECT_EQ(C().showed, 1);
}

// Closing the whole stack leaves nothing visible, then the next queued window
// shows; the closed windows are made anew on request.
TEST_F(WindowsTest, CloseVisibleStackClosesEveryWindowAndFreesTheScreen) {
    W->ShowWindow<TestWindowA>();
    W->ShowWindow<TestTopWindow>();
    W->ShowWindow<TestLowWindow>(1);
    W->ShowAfter<TestWindowB>();
    ASSERT_EQ(W->GetVisibleStack().size(), 3u);
    W->CloseVisibleStack();
    Frames(3);
    // The request waited for all three windows to go, then ran without a further call.
    EXPECT_EQ(StackNames(), std::vector<std::string>{"TestWindowB"});
    EXPECT_EQ(W->GetWindow<TestWindowA>(), nullptr);
    EXPECT_EQ(W->GetWindow<TestTopWindow>(), nullptr);
    EXPECT_EQ(W->QueuedRequests(), 0u);
    EXPECT_TRUE(W->ShowWindow<TestWindowA>() != nullptr);
    // TestWindowB is still up, and the new copy of TestWindowA joins it.
    EXPECT_EQ(W->GetVisibleStack().size(), 2u);
}

