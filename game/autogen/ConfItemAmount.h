/*
 * Pairs a config id with a quantity; rewards and shop offers nest it by value.
 */
#pragma once
// An item id and an amount.
#include "game/autogen/MetaClass.h"

namespace game {

class ConfItemAmount : public MetaClass<ConfItemAmount, metagen::BaseMetaStruct, 161984117u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t amount;
    uint32_t protoId;

    ConfItemAmount() { ConfItemAmount::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // Defaults to 0, so an amount left out means zero items, not one.
        v.Scalar("amount", amount, 0u);
        v.Scalar("protoId", protoId, 0u);
    }
};

} // namespace game
