/*
 * Copies one buff's configuration and picks rows from its level table, taking the current level
 * from the saved buffs.
 */
#include "game/economy/Buff.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "game/economy/Save.h"

namespace game {

Buff::Buff(const ConfBuff& config)
    : Type(config.buffType), Title(config.view.title), IconPath(config.view.icon), _progression(config.progression) {}

int Buff::GetCurrentLevel() const { return Save::Buffs().GetLevel(Type); }

const ConfBuffLevel& Buff::GetLevelInfo(int level) const {
    if (level == -1) level = GetCurrentLevel();
    int n = MaxLevel();
    // With 5 rows, level 0 gives row 0, level 3 gives row 2 and level 5 gives row 3.
    int index = std::max(std::min(level, n - 1) - 1, 0);
    // Only an empty table fails here, since the index is then 0 and n is 0 too.
    if (index >= n) throw engine::ArgumentOutOfRangeException("index", "The buff has no levels.");
    return _progression.levels[static_cast<size_t>(index)];
}

float Buff::GetValue(int level) const {
    // Tested first because std::clamp needs its low bound not above its high one, and an empty
    // table would make last -1.
    if (_progression.levels.empty()) throw engine::ArgumentOutOfRangeException("index", "The buff has no levels.");
    const int last = MaxLevel() - 1;
    return _progression.levels[static_cast<size_t>(std::clamp(level, 0, last))].value;
}

} // namespace game
