/*
 * Keeps one program-wide slot each for the offline and the daily reward, and exchanges their
 * contents during loading. Load builds each enabled reward from its configuration, and Replace
 * puts it in the slot and reports the exchange through _swap. SetSwap therefore has to come before
 * Load, or the exchange happens unreported.
 */
#include "game/economy/TimeRewards.h"

#include "game/config/ConfigsLocator.h"
#include "game/core/Settings.h"
#include "game/economy/DailyReward.h"
#include "game/economy/OfflineReward.h"

#include <vector>

namespace game {

// Returns the slot by reference so that Replace can change its owner in place.
std::unique_ptr<ITimeReward>& TimeRewards::OfflineSlot() {
    static std::unique_ptr<ITimeReward> slot = std::make_unique<NullTimeReward>();
    return slot;
}
std::unique_ptr<ITimeReward>& TimeRewards::DailySlot() {
    static std::unique_ptr<ITimeReward> slot = std::make_unique<NullTimeReward>();
    return slot;
}

// Ask again after loading: a reference taken earlier still points to the retired placeholder.
ITimeReward& TimeRewards::Offline() { return *OfflineSlot(); }
ITimeReward& TimeRewards::Daily() { return *DailySlot(); }
OfflineReward* TimeRewards::RealOffline() { return dynamic_cast<OfflineReward*>(OfflineSlot().get()); }
DailyReward* TimeRewards::RealDaily() { return dynamic_cast<DailyReward*>(DailySlot().get()); }

namespace {
// The placeholders were registered with the game data at start-up; they stay
// alive when replaced so no registration ever dangles.
std::vector<std::unique_ptr<ITimeReward>>& Retired() {
    static std::vector<std::unique_ptr<ITimeReward>> r;
    return r;
}
} // namespace

// Unlike Replace, this destroys the current objects at once, so no reference to them may be kept
// across it.
void TimeRewards::Reset() {
    OfflineSlot() = std::make_unique<NullTimeReward>();
    DailySlot() = std::make_unique<NullTimeReward>();
}

void TimeRewards::Replace(std::unique_ptr<ITimeReward>& slot, std::unique_ptr<ITimeReward> replacement) {
    // The old object is retired before the slot is refilled, because assigning over it would
    // destroy it and _swap still needs both.
    Retired().push_back(std::move(slot));
    slot = std::move(replacement);
    if (_swap) _swap(*Retired().back(), *slot);
}

engine::Routine TimeRewards::Load() { return Load(Settings::OFFLINE_REWARD_ENABLE, Settings::DAILY_REWARD_ENABLE); }

engine::Routine TimeRewards::Load(bool offlineEnabled, bool dailyEnabled) {
    if (offlineEnabled)
        Replace(OfflineSlot(), std::make_unique<OfflineReward>(
                                   ConfigsLocator::Get().Get<ConfOfflineReward>("@time_rewards/offline_reward")));
    if (dailyEnabled)
        Replace(DailySlot(),
                std::make_unique<DailyReward>(ConfigsLocator::Get().Get<ConfDailyReward>("@time_rewards/daily_reward")));
    co_await engine::NextFrame();
}

} // namespace game
