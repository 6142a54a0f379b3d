#pragma once
// One configured buff: its type, title, icon and per-level table of price
// and value. Stored levels run 0..N-1 and are shown as 1..N.
#include <string>

#include "game/autogen/ConfBuff.h"

namespace game {

class Buff {
public:
    explicit Buff(const ConfBuff& config);
    EnumBuffType Type;
    std::string Title;
    // Resource path of the icon picture; empty when the buff has none.
    std::string IconPath;
    int MaxLevel() const { return static_cast<int>(_progression.levels.size()); }
    int GetCurrentLevel() const;
    bool CanUpgrade() const { return GetCurrentLevel() < MaxLevel() - 1; }
    // -1 stands for the current level; the entry is max(min(level, N-1) - 1, 0).
    const ConfBuffLevel& GetLevelInfo(int level = -1) const;
    // What the buff does at a stored level: the `value` of that level's row
    // (the row whose price leads on to the next level), the last row beyond.
    float GetValue(int level) const;

private:
    ConfBuffProgression _progression;
};

} // namespace game
