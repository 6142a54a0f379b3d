#pragma once
#include <cstdint>

#include "game/autogen/ConfLevelData.h"

namespace game {

// One shipped level: its number (also its scene's name) and its kind.
struct LevelData {
    explicit LevelData(const ConfLevelData& c) : Type(c.levelType), ID(c.levelID) {}
    EnumLevelType Type;
    uint32_t ID;
};

} // namespace game
