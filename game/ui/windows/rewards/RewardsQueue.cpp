/*
 * Decides when the automatic reward windows open. ShowTimeRewards is a coroutine that takes the
 * offline coins first, then shows the daily window and the offline window in turn, waiting before
 * each until the main window is free and after each until it closes. TryShowChests answers at
 * once, and RestartOfflineClock only resets the time.
 */
#include "game/ui/windows/rewards/RewardsQueue.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Reflection.h"
#include "game/core/Log.h"
#include "game/economy/ChestsGenerator.h"
#include "game/economy/DailyReward.h"
#include "game/economy/OfflineReward.h"
#include "game/economy/Save.h"
#include "game/economy/TimeRewards.h"
#include "game/level/Level.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"

namespace game {

namespace {
// Between runs: the main window is up and no other reward screen is.
bool BetweenRuns(const engine::Ref<WindowsController>& windows) {
    return windows && windows->IsWindowVisible<MainWindow>() && !windows->IsWindowVisible<ChestsWindow>() &&
           !windows->IsWindowVisible<DailyWindow>() && !windows->IsWindowVisible<OfflineWindow>();
}

engine::Routine WaitBetweenRuns(engine::Ref<WindowsController> windows) {
    // The wait also ends when the controller is gone, so callers must test their reference again
    // before using it.
    auto wait = engine::WaitUntil([windows] { return !windows || BetweenRuns(windows); });
    co_await wait;
}
} // namespace

void RewardsQueue::RestartOfflineClock() {
    if (OfflineReward* offline = TimeRewards::RealOffline()) offline->ResetTime();
}

engine::Routine RewardsQueue::ShowTimeRewards(WindowsController& controller) {
    // The routine can be suspended for a long time, so it keeps a checked reference instead of
    // relying on the parameter.
    engine::Ref<WindowsController> windows(&controller);
    // Measured once, at the start: later sessions count from now.
    uint32_t offlineCoins = 0;
    if (OfflineReward* offline = TimeRewards::RealOffline()) {
        // The coins are read before the reset, and kept in a local while the daily window is up.
        offlineCoins = offline->BonusCoins();
        offline->ResetTime();
    }
    if (DailyReward* daily = TimeRewards::RealDaily()) {
        daily->FitToClock();
        if (daily->HasRewardNotReceived()) {
            co_await WaitBetweenRuns(windows);
            if (!windows) co_return;
            try {
                // The game's own reward, not owned by the window.
                windows->ShowWindow<DailyWindow>(std::shared_ptr<DailyReward>(daily, [](DailyReward*) {}));
            } catch (const std::exception& e) {
                Log::Error(std::string("Daily reward: ") + e.what());
                // After a failed opening, a window that already exists is closed; the routine
                // still goes on to the offline reward.
                if (DailyWindow* w = windows->GetWindow<DailyWindow>()) w->Close();
            }
            auto closed = windows->WaitForWindowClose<DailyWindow>();
            co_await closed;
        }
    }
    if (offlineCoins > 0) {
        co_await WaitBetweenRuns(windows);
        if (!windows) co_return;
        // The amount is capped before the cast: 3000000000 coins become 2147483647 instead of a
        // negative number.
        windows->ShowWindow<OfflineWindow>(static_cast<int>(std::min<uint32_t>(offlineCoins, std::numeric_limits<int>::max())));
        auto closed = windows->WaitForWindowClose<OfflineWindow>();
        co_await closed;
    }
}

bool RewardsQueue::TryShowChests(WindowsController& windows) {
    // Two keys return false, three go on. This method only counts the keys and does not take them.
    if (Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY) < KEYS_FOR_CHESTS) return false;
    return windows.ShowWindow<ChestsWindow>(ChestsGenerator()) != nullptr;
}

} // namespace game
