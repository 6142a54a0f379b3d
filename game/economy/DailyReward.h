#pragma once
// A cycle of configured days, one claim per day; missing a whole due day
// starts the cycle over when the state is next loaded.
//
// The clock cannot hand out a reward twice: a next reward time more than a
// day ahead of now (the clock set back, a stored time from the far future)
// is brought back to a day from now, and an unreadable stored time counts as
// now. A fresh cycle (a new player, a missed day) is due at once; after the
// last day's claim the first day comes a day later like any other.
#include <chrono>
#include <memory>

#include "game/autogen/ConfDailyReward.h"
#include "game/economy/ITimeReward.h"

namespace game {

class DailyReward final : public ITimeReward {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    explicit DailyReward(std::shared_ptr<ConfDailyReward> conf);

    int DayIndex = 0;
    int DaysCount() const { return static_cast<int>(_rewards->days.size()); }
    std::optional<ConfRewardItem> GetReward() override;
    const ConfRewardItem& GetItemForTheDay(int day) const;
    bool HasRewardNotReceived() const;
    void ResetReward();
    bool RewardIsWaste() const;
    TimePoint CalculateNextRewardTime() const;
    TimePoint GetCurrentTime() const;
    TimePoint NextRewardTime() const { return _nextRewardTime; }
    TimePoint LastEntryTime() const { return _lastEntryTime; }
    // Brings a next reward time more than a day ahead back to a day from
    // now; Load does it, the start of a session does it again.
    void FitToClock();
    // True until the first claim of a cycle.
    bool IsFreshCycle() const { return _freshCycle; }
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

private:
    TimePoint _lastEntryTime{};
    TimePoint _nextRewardTime{};
    // Saved as an empty last entry time.
    bool _freshCycle = true;
    std::shared_ptr<ConfDailyReward> _rewards;
};

} // namespace game
