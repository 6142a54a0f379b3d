/*
 * Turns the time since a stored moment into coins. Load restores that moment from the save,
 * BonusCoins measures from it to the present, and ResetTime moves it to now. Read the bonus before
 * calling ResetTime, which discards the time earned so far.
 */
#include "game/economy/OfflineReward.h"

#include <algorithm>
#include <limits>

#include "engine/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/economy/TimeText.h"
#include "game/persistence/NetTime.h"

namespace game {

std::chrono::seconds OfflineReward::CalculateOfflineTime() const {
    return std::chrono::duration_cast<std::chrono::seconds>(NetTime::GetTime() - TimeText::Parse(_lastEntryTime));
}

uint32_t OfflineReward::BonusCoins() const {
    std::chrono::seconds away{0};
    try {
        away = CalculateOfflineTime();
    } catch (const engine::FormatException& e) {
        Log::Warn(std::string("OfflineReward: ") + e.what());
        return 0;
    }
    if (away.count() <= 0 || !_config) return 0;
    // Whole hours only: 2 h 59 min at 50 coins per hour pays 100, and 30 hours count as 24.
    const int64_t hours = std::min<int64_t>(away.count() / 3600, MAX_BONUS_HOURS);
    // Multiplied in 64 bits so that a large rate reaches the cap below instead of wrapping.
    const uint64_t coins = static_cast<uint64_t>(hours) * _config->bonusPerHour;
    return static_cast<uint32_t>(std::min<uint64_t>(coins, std::numeric_limits<uint32_t>::max()));
}

// The 24 has to agree with MAX_BONUS_HOURS.
OfflineReward::TimePoint OfflineReward::GetMaxBonusDate() const { return TimeText::Parse(_lastEntryTime) + std::chrono::hours(24); }

void OfflineReward::ResetTime() {
    _lastEntryTime = TimeText::Format(NetTime::GetTime());
    MarkChanged();
}

std::optional<ConfRewardItem> OfflineReward::GetReward() {
    (void)CalculateOfflineTime();
    return std::nullopt;
}

void OfflineReward::Load(DataGame& data) {
    _lastEntryTime = data.timeRewards.offline.lastEntryTime;
    if (!_lastEntryTime.empty()) {
        try {
            (void)TimeText::Parse(_lastEntryTime);
            return;
        } catch (const engine::FormatException& e) {
            Log::Warn(std::string("OfflineReward.Load: ") + e.what());
        }
    }
    // An empty or unreadable time starts the count from now.
    _lastEntryTime = TimeText::Format(NetTime::GetTime());
}

} // namespace game
