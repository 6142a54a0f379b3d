#pragma once
#include <vector>

#include "game/autogen/DataBuff.h"
#include "game/persistence/IPersistent.h"

namespace game {

// The player's saved buff levels; a buff without an entry is at level 0.
class Buffs final : public IPersistent {
public:
    int GetLevel(EnumBuffType buffType) const;
    void UpgradeLevel(EnumBuffType type);
    void Load(DataGame& data) override { _buffs = data.buffs.buffs; }
    void Save(DataGame& data) override { data.buffs.buffs = _buffs; }
    const std::vector<DataBuff>& Entries() const { return _buffs; }

private:
    std::vector<DataBuff> _buffs;
};

} // namespace game
