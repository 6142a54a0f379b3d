#pragma once
// The consumables; their item ids are fixed (COIN 166039439, KEY 49554996).
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumConsumable : int32_t { COIN = 0, KEY = 1 };

template <>
struct EnumTraits<EnumConsumable> {
    static constexpr const char* NAME = "EnumConsumable";
    static constexpr std::array<EnumValue, 2> VALUES{{{"COIN", 0}, {"KEY", 1}}};
};

} // namespace game
