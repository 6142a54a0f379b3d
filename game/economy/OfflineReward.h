#pragma once
// How long the player was away. The bonus itself is given by whoever opens
// the offline window; GetReward gives no item.
//
// The bonus is `bonusPerHour` coins for every whole hour away, counted up to
// a day (GetMaxBonusDate). A clock set back, or a stored time that cannot be
// read or lies ahead of now, earns nothing.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "game/autogen/ConfOfflineReward.h"
#include "game/economy/ITimeReward.h"

namespace game {

class OfflineReward final : public ITimeReward {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    explicit OfflineReward(std::shared_ptr<ConfOfflineReward> conf) : _config(std::move(conf)) {}
    static constexpr int MAX_BONUS_HOURS = 24;
    // Throws engine::FormatException when the stored time cannot be read.
    std::chrono::seconds CalculateOfflineTime() const;
    // The coins earned away, saturating; 0 when the time cannot be told.
    uint32_t BonusCoins() const;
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
