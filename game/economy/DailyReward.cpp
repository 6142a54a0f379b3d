/*
 * Runs a repeating cycle of daily rewards from a day index, a last entry time and the time the
 * next reward is due. Load restores the three, fits the due time to the clock and restarts the
 * cycle when the reward has waited too long. GetReward picks the day's item, moves to the next day
 * and sets the new due time. It neither asks HasRewardNotReceived nor adds the item to the
 * inventory, so both are left to its caller.
 */
#include "game/economy/DailyReward.h"

#include "engine/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/core/Extensions.h"
#include "game/economy/Save.h"
#include "game/economy/TimeText.h"
#include "game/persistence/NetTime.h"

namespace game {
namespace {
constexpr auto DAY = std::chrono::hours(24);

// A stored time, or `fallback` for an empty or unreadable text.
DailyReward::TimePoint ReadTime(const std::string& text, DailyReward::TimePoint fallback) {
    if (text.empty()) return fallback;
    try {
        return TimeText::Parse(text);
    } catch (const engine::FormatException& e) {
        Log::Warn(std::string("DailyReward.Load: ") + e.what());
        return fallback;
    }
}
} // namespace

DailyReward::DailyReward(std::shared_ptr<ConfDailyReward> conf) : _rewards(std::move(conf)) {
    if (!_rewards) throw engine::ArgumentNullException("conf");
}

DailyReward::TimePoint DailyReward::GetCurrentTime() const { return NetTime::GetTime(); }
DailyReward::TimePoint DailyReward::CalculateNextRewardTime() const { return GetCurrentTime() + DAY; }

const ConfRewardItem& DailyReward::GetItemForTheDay(int day) const {
    if (day < 0 || day >= DaysCount()) throw engine::ArgumentOutOfRangeException("index");
    const auto& items = _rewards->days[static_cast<size_t>(day)].items;
    // The first unique item the player does not own wins; once all are owned, or none is
    // configured, the reserve item is given.
    for (const ConfRewardItem& i : items.uniqueItems)
        if (!Save::Inventory().IsPurchasedItem(i.item.protoId)) return i;
    return items.reserveItem;
}

std::optional<ConfRewardItem> DailyReward::GetReward() {
    ConfRewardItem item = GetItemForTheDay(DayIndex);
    // GetItemForTheDay has already thrown for a cycle without days, so this never divides by zero.
    // With 7 days, index 6 wraps to 0.
    DayIndex = (DayIndex + 1) % DaysCount();
    TimePoint now = GetCurrentTime();
    _lastEntryTime = now;
    _nextRewardTime = now + DAY;
    _freshCycle = false;
    MarkChanged();
    return item;
}

bool DailyReward::HasRewardNotReceived() const {
    // The second condition makes a fresh cycle due although ResetReward sets its time a day ahead.
    // After a wrap to day 0 the flag is false, so the usual wait applies.
    return GetCurrentTime() >= _nextRewardTime || (DayIndex <= 0 && _freshCycle);
}

bool DailyReward::RewardIsWaste() const {
    // The comparison is strict: a difference of exactly 86400 still keeps the cycle.
    return Extensions::ToStamp(GetCurrentTime()) - Extensions::ToStamp(_nextRewardTime) > 86400.0;
}

void DailyReward::ResetReward() {
    DayIndex = 0;
    TimePoint now = GetCurrentTime();
    _lastEntryTime = now;
    _nextRewardTime = now + DAY;
    _freshCycle = true;
    MarkChanged();
}

void DailyReward::FitToClock() {
    TimePoint now = GetCurrentTime();
    // A due time 30 hours ahead becomes 24 hours ahead; one 20 hours ahead stays.
    if (_nextRewardTime > now + DAY) {
        Log::Warn("DailyReward: the next reward was more than a day ahead; due a day from now");
        _nextRewardTime = now + DAY;
        MarkChanged();
    }
}

void DailyReward::Load(DataGame& data) {
    const auto& saved = data.timeRewards.daily;
    // A day index past the configured cycle (a shorter cycle shipped since)
    // starts the cycle over.
    DayIndex = saved.dayIndex < static_cast<uint32_t>(DaysCount()) ? static_cast<int>(saved.dayIndex) : 0;
    const TimePoint now = GetCurrentTime();
    // Taken from the raw text, because ReadTime turns an empty one into now and the difference
    // would be lost.
    _freshCycle = saved.lastEntryTime.empty();
    _lastEntryTime = ReadTime(saved.lastEntryTime, now);
    // The fallback is a day from now, so an unreadable text does not by itself make a reward due.
    _nextRewardTime = ReadTime(saved.nextRewardTime, now + DAY);
    FitToClock();
    if (RewardIsWaste()) ResetReward();
}

void DailyReward::Save(DataGame& data) {
    data.timeRewards.daily.dayIndex = static_cast<uint32_t>(DayIndex);
    data.timeRewards.daily.lastEntryTime = _freshCycle ? std::string() : TimeText::Format(_lastEntryTime);
    data.timeRewards.daily.nextRewardTime = TimeText::Format(_nextRewardTime);
}

} // namespace game
