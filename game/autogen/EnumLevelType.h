/*
 * Lists the values and their names as a compile-time table; its declared size, 5, has to grow
 * along with both lists when a value is added.
 */
#pragma once
// Kind of a level.
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumLevelType : int32_t { TUTORIAL = 0, COMMON = 1, REWARD = 2, BOSS = 3, PVP = 4 };

template <>
struct EnumTraits<EnumLevelType> {
    static constexpr const char* NAME = "EnumLevelType";
    static constexpr std::array<EnumValue, 5> VALUES{{{"TUTORIAL", 0}, {"COMMON", 1}, {"REWARD", 2}, {"BOSS", 3}, {"PVP", 4}}};
};

} // namespace game
