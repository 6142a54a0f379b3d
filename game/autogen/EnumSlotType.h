#pragma once
// Slot an item is worn in; NONE is never worn.
#include <array>
#include <cstdint>

#include "game/autogen/EnumTraits.h"

namespace game {

enum class EnumSlotType : int32_t { NONE = 0, Slot2 = 1, Slot3 = 2 };

template <>
struct EnumTraits<EnumSlotType> {
    static constexpr const char* NAME = "EnumSlotType";
    static constexpr std::array<EnumValue, 3> VALUES{{{"NONE", 0}, {"Slot2", 1}, {"Slot3", 2}}};
};

} // namespace game
