/*
 * Pairs an int32 enumeration with the name table that EnumName and EnumFromName search; a value
 * added to one belongs in both.
 */
#pragma once
// Which buff.
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumBuffType : int32_t { BUFF1 = 0, BUFF2 = 1, BUFF3 = 2 };

template <>
struct EnumTraits<EnumBuffType> {
    static constexpr const char* NAME = "EnumBuffType";
    static constexpr std::array<EnumValue, 3> VALUES{{{"BUFF1", 0}, {"BUFF2", 1}, {"BUFF3", 2}}};
};

} // namespace game
