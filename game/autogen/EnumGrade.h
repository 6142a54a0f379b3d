/*
 * Gives the enumeration its searchable names: EnumName(LEGENDARY) scans to the entry with value 1,
 * while a cast 2 yields an empty view.
 */
#pragma once
// Rarity of a shop offer.
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumGrade : int32_t { COMMON = 0, LEGENDARY = 1 };

template <>
struct EnumTraits<EnumGrade> {
    static constexpr const char* NAME = "EnumGrade";
    static constexpr std::array<EnumValue, 2> VALUES{{{"COMMON", 0}, {"LEGENDARY", 1}}};
};

} // namespace game
