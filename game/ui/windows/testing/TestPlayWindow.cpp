/*
 * Binds the buttons of the tester's window to handlers; all but the close button put this window
 * away and then open another one with made-up data. The handlers share one pattern: close first,
 * then fetch the window manager and show the target inside Guarded, which turns a standard
 * exception into an error line in the log. The end-of-run windows hide the visible stack before
 * they show, the reward windows get their data as arguments, and the slider brings back what it
 * hid once it closes.
 */
#include "game/ui/windows/testing/TestPlayWindow.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Button.h"
#include "game/autogen/ConfDailyReward.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"
#include "game/core/G.h"
#include "game/core/Log.h"
#include "game/economy/ChestsGenerator.h"
#include "game/economy/DailyReward.h"
#include "game/economy/Save.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "game/ui/windows/run/LoseWindow.h"
#include "game/ui/windows/run/WinWindow.h"
#include "game/ui/windows/testing/SliderControlWindow.h"

namespace game {

ENGINE_COMPONENT(TestPlayWindow, game::Window)

void TestPlayWindow::Reflect(engine::Reflector& r) {
    r.Field("loseButton", &TestPlayWindow::loseButton)
        .Field("winButton", &TestPlayWindow::winButton)
        .Field("chestWindow", &TestPlayWindow::chestWindow)
        .Field("offline", &TestPlayWindow::offline)
        .Field("daily", &TestPlayWindow::daily)
        .Field("_sliderButton", &TestPlayWindow::_sliderButton)
        .Field("_closeButton", &TestPlayWindow::_closeButton);
}

namespace {
// Takes the manager from G when both exist, else the current one. The result can still be null, so
// the callers test it.
WindowsController* Windows() {
    G* g = G::Instance();
    return g && g->Windows() ? g->Windows() : WindowsController::Current();
}

// A window that cannot be opened (no template yet, bad data) reports why;
// the game goes on.
template <class F> void Guarded(const char* what, F&& f) {
    // Only exceptions derived from std::exception end here; others pass on to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(engine::Format("{0}: {1}", what, e.what()));
    }
}
} // namespace

void TestPlayWindow::OnInit() {
    // A button reference that is not set is skipped, so the window also works with only some of
    // its buttons.
    if (loseButton) loseButton->OnClick.Add(this, &TestPlayWindow::ShowLose);
    if (winButton) winButton->OnClick.Add(this, &TestPlayWindow::ShowWin);
    if (chestWindow) chestWindow->OnClick.Add(this, &TestPlayWindow::ShowChest);
    if (offline) offline->OnClick.Add(this, &TestPlayWindow::ShowOffline);
    if (daily) daily->OnClick.Add(this, &TestPlayWindow::ShowDaily);
    if (_sliderButton) _sliderButton->OnClick.Add(this, &TestPlayWindow::ShowSlider);
    if (_closeButton) _closeButton->OnClick.Add([this] { Close(); });
}

// The end-of-run windows come as after a run: over the level alone, the
// main window put away (their skip brings it back with the level).
void TestPlayWindow::ShowLose() {
    Close();
    Guarded("Lose", [] {
        WindowsController* w = Windows();
        if (!w) return;
        w->HideVisibleStack();
        if (LoseWindow* lose = w->GetOrCreateWindow<LoseWindow>()) lose->Show();
    });
}

void TestPlayWindow::ShowWin() {
    Close();
    Guarded("Win", [] {
        WindowsController* w = Windows();
        if (!w) return;
        w->HideVisibleStack();
        if (WinWindow* win = w->GetOrCreateWindow<WinWindow>()) win->Show();
    });
}

void TestPlayWindow::ShowChest() {
    Close();
    Inventory& inventory = Save::Inventory();
    // The keys are emptied before the new ones are added, so the window starts with exactly
    // CHEST_KEYS however many were held: 7 held become 0, then 3. The earlier amount is not put
    // back afterwards.
    inventory.RemoveConsumableItem(EnumConsumable::KEY, inventory.GetConsumableItemAmount(EnumConsumable::KEY));
    inventory.AddConsumableItem(EnumConsumable::KEY, CHEST_KEYS);
    Guarded("Chests", [] {
        if (WindowsController* w = Windows()) w->ShowWindow<ChestsWindow>(ChestsGenerator());
    });
}

void TestPlayWindow::ShowOffline() {
    Close();
    Guarded("Offline", [] {
        if (WindowsController* w = Windows()) w->ShowWindow<OfflineWindow>(engine::Random::Range(0, OFFLINE_COINS_RANGE));
    });
}

void TestPlayWindow::ShowDaily() {
    Close();
    Guarded("Daily", [] {
        // A fresh, unloaded cycle: day 1, due at once; its claim is not saved.
        auto reward = std::make_shared<DailyReward>(ConfigsLocator::Get().Get<ConfDailyReward>(DAILY_REWARD_CONFIG));
        if (WindowsController* w = Windows()) w->ShowWindow<DailyWindow>(reward);
    });
}

void TestPlayWindow::ShowSlider() {
    Close();
    Guarded("Slider", [] {
        WindowsController* w = Windows();
        SliderControlWindow* slider = w ? w->GetOrCreateWindow<SliderControlWindow>() : nullptr;
        if (!slider) return;
        // The slider stacks below the other windows: they step aside while
        // it is shown and come back when it closes.
        std::vector<engine::Ref<Window>> putAway;
        // The visible windows are gathered into a list of their own first, so that hiding them
        // cannot disturb the walk over the stack. The slider is left out in case it is already
        // visible, as it would otherwise be hidden too.
        for (Window* shown : w->GetVisibleStack())
            if (shown != slider) putAway.emplace_back(shown);
        for (auto& shown : putAway) shown->Hide();
        // The list is captured by value because the handler runs long after this function has
        // returned. Each reference is tested again at that time, since a window may be gone by
        // then. The cast reaches the event as Window declares it, with a Window pointer as its
        // argument.
        static_cast<Window*>(slider)->OnAfterClose.Add([putAway](Window*) {
            for (const auto& back : putAway)
                if (back) back->Show();
        });
        // Three states to try the control with; the pick is logged.
        slider->Show(std::vector<uint32_t>{0, 1, 2});
        slider->OnButtonClick.Add([](uint32_t state) { Log::Info(engine::Format("SliderControlWindow: state {0} picked", state)); });
    });
}

} // namespace game
