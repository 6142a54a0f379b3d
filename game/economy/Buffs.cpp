/*
 * Keeps the player's buff levels as a list of type and level entries. A lookup takes the first
 * entry of the type and falls back to 0.
 */
#include "game/economy/Buffs.h"

#include <algorithm>

#include "game/level/GameSettings.h"

namespace game {

int Buffs::GetLevel(EnumBuffType buffType) const {
    for (const DataBuff& b : _buffs)
        if (b.type == buffType) return static_cast<int>(b.level);
    return 0;
}

void Buffs::UpgradeLevel(EnumBuffType type) {
    MarkChanged();
    bool changed = false;
    const Buff* buff = GameSettings::IsLoaded() ? GameSettings::Buffs().TryGet(type) : nullptr;
    for (DataBuff& b : _buffs) {
        if (b.type != type || !buff) continue;
        b.level = std::min<uint32_t>(b.level + 1, static_cast<uint32_t>(buff->MaxLevel()));
        changed = true;
    }
    if (!changed) {
        // A first upgrade goes from the implied level 0 to a stored level 1.
        DataBuff entry;
        entry.type = type;
        entry.level = 1;
        _buffs.push_back(entry);
    }
}

} // namespace game
