/*
 * Backs EnumName and EnumFromName for this enumeration; a value-initialised variable holds 0,
 * which is NONE, so an unset field still has a name.
 */
#pragma once
// Kind of a shop.
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumShopType : int32_t { NONE = 0, SKIN = 1, CONSUMABLE = 2, ANIMATION = 3 };

template <>
struct EnumTraits<EnumShopType> {
    static constexpr const char* NAME = "EnumShopType";
    static constexpr std::array<EnumValue, 4> VALUES{{{"NONE", 0}, {"SKIN", 1}, {"CONSUMABLE", 2}, {"ANIMATION", 3}}};
};

} // namespace game
