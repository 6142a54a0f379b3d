/*
 * Holds an amount and a config id, the same pair of fields as ConfItemAmount, but as game state.
 */
#pragma once
// An owned item and its amount.
#include "game/autogen/MetaClass.h"

namespace game {

class DataItem : public MetaClass<DataItem, metagen::IMetaStruct, 263721017u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t amount;
    // Stays 0 until an item is set.
    uint32_t protoId;

    DataItem() { DataItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("amount", amount, 0u);
        v.Scalar("protoId", protoId, 0u);
    }
};

} // namespace game
