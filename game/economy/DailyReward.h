#pragma once
// A cycle of configured days, one claim per day; missing a whole due day
// starts the cycle over when the state is next loaded.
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
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

private:
    TimePoint _lastEntryTime{};
    TimePoint _nextRewardTime{};
    std::shared_ptr<ConfDailyReward> _rewards;
};

} // namespace game
