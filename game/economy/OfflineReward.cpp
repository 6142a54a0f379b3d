#include "game/economy/OfflineReward.h"

#include "game/economy/TimeText.h"
#include "game/persistence/NetTime.h"

namespace game {

std::chrono::seconds OfflineReward::CalculateOfflineTime() const {
    return std::chrono::duration_cast<std::chrono::seconds>(NetTime::GetTime() - TimeText::Parse(_lastEntryTime));
}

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
    _lastEntryTime = data.timeRewards.offline.lastEntryTime.empty() ? TimeText::Format(NetTime::GetTime())
                                                                    : data.timeRewards.offline.lastEntryTime;
}

} // namespace game
