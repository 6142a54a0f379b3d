#pragma once
// How long the player was away. The bonus itself is given by whoever opens
// the offline window; GetReward gives no item.
#include <chrono>
#include <memory>
#include <string>

#include "game/autogen/ConfOfflineReward.h"
#include "game/economy/ITimeReward.h"

namespace game {

class OfflineReward final : public ITimeReward {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    explicit OfflineReward(std::shared_ptr<ConfOfflineReward> conf) : _config(std::move(conf)) {}
    std::chrono::seconds CalculateOfflineTime() const;
    TimePoint GetMaxBonusDate() const;
    void ResetTime();
    std::optional<ConfRewardItem> GetReward() override;
    void Load(DataGame& data) override;
    void Save(DataGame& data) override { data.timeRewards.offline.lastEntryTime = _lastEntryTime; }
    const std::string& LastEntryTime() const { return _lastEntryTime; }

private:
    std::shared_ptr<ConfOfflineReward> _config;
    std::string _lastEntryTime;
};

} // namespace game
