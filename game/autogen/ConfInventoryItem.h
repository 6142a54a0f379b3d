#pragma once
// Anything the inventory can hold.
#include "game/autogen/ConfBase.h"
#include "game/autogen/EnumItemType.h"
#include "game/autogen/EnumSlotType.h"

namespace game {

class ConfInventoryItem : public MetaClass<ConfInventoryItem, ConfBase, 216550832u> {
    // No id constant of its own: the base's must not stand in for this class's id.
    static constexpr uint32_t STATIC_CLASS_ID = 0;

public:
    EnumItemType itemType;
    EnumSlotType slotType;

    ConfInventoryItem() { ConfInventoryItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Enum("itemType", itemType, EnumItemType::Type2);
        v.Enum("slotType", slotType, EnumSlotType::Slot2);
    }
};

} // namespace game
