/*
 * Ties each value to the exact text EnumFromName accepts: "Type2" gives value 1, but "type2" gives
 * nullopt because case counts.
 */
#pragma once
// Kind of an inventory item.
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumItemType : int32_t { CONSUMABLE = 0, Type2 = 1, Type3 = 2 };

template <>
struct EnumTraits<EnumItemType> {
    static constexpr const char* NAME = "EnumItemType";
    static constexpr std::array<EnumValue, 3> VALUES{{{"CONSUMABLE", 0}, {"Type2", 1}, {"Type3", 2}}};
};

} // namespace game
