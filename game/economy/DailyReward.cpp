#include "game/economy/DailyReward.h"

#include "engine/core/Exceptions.h"
#include "game/core/Extensions.h"
#include "game/economy/Save.h"
#include "game/economy/TimeText.h"
#include "game/persistence/NetTime.h"

namespace game {
namespace {
constexpr auto DAY = std::chrono::hours(24);
}

DailyReward::DailyReward(std::shared_ptr<ConfDailyReward> conf) : _rewards(std::move(conf)) {
    if (!_rewards) throw engine::ArgumentNullException("conf");
}

DailyReward::TimePoint DailyReward::GetCurrentTime() const { return NetTime::GetTime(); }
DailyReward::TimePoint DailyReward::CalculateNextRewardTime() const { return GetCurrentTime() + DAY; }

const ConfRewardItem& DailyReward::GetItemForTheDay(int day) const {
    if (day < 0 || day >= DaysCount()) throw engine::ArgumentOutOfRangeException("index");
    const auto& items = _rewards->days[static_cast<size_t>(day)].items;
    for (const ConfRewardItem& i : items.uniqueItems)
        if (!Save::Inventory().IsPurchasedItem(i.item.protoId)) return i;
    return items.reserveItem;
}

std::optional<ConfRewardItem> DailyReward::GetReward() {
    ConfRewardItem item = GetItemForTheDay(DayIndex);
    DayIndex = (DayIndex + 1) % DaysCount();
    TimePoint now = GetCurrentTime();
    _lastEntryTime = now;
    _nextRewardTime = now + DAY;
    MarkChanged();
    return item;
}

bool DailyReward::HasRewardNotReceived() const { return GetCurrentTime() >= _nextRewardTime || DayIndex <= 0; }

bool DailyReward::RewardIsWaste() const {
    return Extensions::ToStamp(GetCurrentTime()) - Extensions::ToStamp(_nextRewardTime) > 86400.0;
}

void DailyReward::ResetReward() {
    DayIndex = 0;
    TimePoint now = GetCurrentTime();
    _lastEntryTime = now;
    _nextRewardTime = now + DAY;
    MarkChanged();
}

void DailyReward::Load(DataGame& data) {
    DayIndex = static_cast<int>(data.timeRewards.daily.dayIndex);
    _lastEntryTime = data.timeRewards.daily.lastEntryTime.empty() ? GetCurrentTime() : TimeText::Parse(data.timeRewards.daily.lastEntryTime);
    _nextRewardTime = data.timeRewards.daily.nextRewardTime.empty() ? GetCurrentTime() + DAY
                                                                     : TimeText::Parse(data.timeRewards.daily.nextRewardTime);
    if (RewardIsWaste()) ResetReward();
}

void DailyReward::Save(DataGame& data) {
    data.timeRewards.daily.dayIndex = static_cast<uint32_t>(DayIndex);
    data.timeRewards.daily.lastEntryTime = TimeText::Format(_lastEntryTime);
    data.timeRewards.daily.nextRewardTime = TimeText::Format(_nextRewardTime);
}

} // namespace game
