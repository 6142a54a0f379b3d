#pragma once
#include <optional>

#include "game/autogen/ConfRewardItem.h"
#include "game/persistence/IPersistent.h"

namespace game {

class ITimeReward : public IPersistent {
public:
    // The reward item now claimed, or none.
    virtual std::optional<ConfRewardItem> GetReward() = 0;
};

// Stands in while a time reward is switched off: keeps nothing, gives nothing.
class NullTimeReward final : public ITimeReward {
public:
    void Load(DataGame&) override {}
    void Save(DataGame&) override {}
    std::optional<ConfRewardItem> GetReward() override { return std::nullopt; }
};

} // namespace game
