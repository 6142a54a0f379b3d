#pragma once
#include <cstdint>

#include "game/autogen/EnumConsumable.h"

namespace game {

// Item ids of the consumables; the bundle holds consumable entries under them.
class EnumHelper {
public:
    static constexpr uint32_t COIN_ID = 166039439u;
    static constexpr uint32_t KEY_ID = 49554996u;
    static uint32_t IdFromConsumableType(EnumConsumable type) {
        switch (type) {
        case EnumConsumable::COIN: return COIN_ID;
        case EnumConsumable::KEY: return KEY_ID;
        default: return 0;
        }
    }
};

class EnumExtensions {
public:
    static uint32_t GetItemID(EnumConsumable item) { return EnumHelper::IdFromConsumableType(item); }
};

} // namespace game
