/*
 * Adds the consumable kind to the item and slot types that ConfInventoryItem supplies.
 */
#pragma once
// A consumable (coins, keys).
#include "game/autogen/ConfInventoryItem.h"
#include "game/autogen/EnumConsumable.h"

namespace game {

class ConfConsumable : public MetaClass<ConfConsumable, ConfInventoryItem, 71359704u> {
public:
    EnumConsumable type;

    ConfConsumable() { ConfConsumable::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // A type left out reads as COIN, the same as one written explicitly.
        v.Enum("type", type, EnumConsumable::COIN);
    }
};

} // namespace game
