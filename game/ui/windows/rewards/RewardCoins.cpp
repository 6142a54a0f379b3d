/*
 * Helpers that reward windows share for showing the coins counter, playing the coin flight and
 * returning to the main window; without a current WindowsController, the two window helpers do
 * nothing.
 */
#include "game/ui/windows/rewards/RewardCoins.h"

#include "engine/core/Reflection.h"
#include "game/gameplay/loot/ScreenCoins.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/main/MainWindow.h"

namespace game::RewardCoins {

void ShowCounter() {
    if (WindowsController* w = WindowsController::Current())
        if (CoinsCounterWindow* c = w->GetOrCreateWindow<CoinsCounterWindow>()) c->Show();
}

void BackToMain() {
    if (WindowsController* w = WindowsController::Current()) {
        w->ShowWindow<MainWindow>();
        ShowCounter();
    }
}

engine::Routine FlyToCounter(engine::GameObject& window) {
    // The window's own ScreenCoins is reused if it has one, so repeated flights don't add further
    // components.
    auto* coins = window.GetComponent<ScreenCoins>();
    if (!coins) coins = window.AddComponent<ScreenCoins>();
    coins->Init(CoinsCounterWindow::SCREEN_COINS_COUNT);
    co_await engine::WaitForSeconds(0.15);
    auto flight = coins->MoveCoins();
    co_await flight;
    co_await engine::WaitForSeconds(1.0);
}

} // namespace game::RewardCoins
