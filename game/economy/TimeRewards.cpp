#include "game/economy/TimeRewards.h"

#include "game/config/ConfigsLocator.h"
#include "game/core/Settings.h"
#include "game/economy/DailyReward.h"
#include "game/economy/OfflineReward.h"

#include <vector>

namespace game {

std::unique_ptr<ITimeReward>& TimeRewards::OfflineSlot() {
    static std::unique_ptr<ITimeReward> slot = std::make_unique<NullTimeReward>();
    return slot;
}
std::unique_ptr<ITimeReward>& TimeRewards::DailySlot() {
    static std::unique_ptr<ITimeReward> slot = std::make_unique<NullTimeReward>();
    return slot;
}

ITimeReward& TimeRewards::Offline() { return *OfflineSlot(); }
ITimeReward& TimeRewards::Daily() { return *DailySlot(); }

void TimeRewards::Reset() {
    OfflineSlot() = std::make_unique<NullTimeReward>();
    DailySlot() = std::make_unique<NullTimeReward>();
}

namespace {
// The placeholders were registered with the game data at start-up; they stay
// alive when replaced so the registration never dangles.
std::vector<std::unique_ptr<ITimeReward>>& Retired() {
    static std::vector<std::unique_ptr<ITimeReward>> r;
    return r;
}
} // namespace

engine::Routine TimeRewards::Load() {
    if constexpr (Settings::OFFLINE_REWARD_ENABLE) {
        Retired().push_back(std::move(OfflineSlot()));
        OfflineSlot() = std::make_unique<OfflineReward>(
            ConfigsLocator::Get().Get<ConfOfflineReward>("@time_rewards/offline_reward"));
    }
    if constexpr (Settings::DAILY_REWARD_ENABLE) {
        Retired().push_back(std::move(DailySlot()));
        DailySlot() = std::make_unique<DailyReward>(ConfigsLocator::Get().Get<ConfDailyReward>("@time_rewards/daily_reward"));
    }
    co_await engine::NextFrame();
}

} // namespace game
