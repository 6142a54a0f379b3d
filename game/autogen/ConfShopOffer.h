#pragma once
// A price in coins for an amount of an item.
#include "game/autogen/ConfItemAmount.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfShopOffer : public MetaClass<ConfShopOffer, metagen::BaseMetaStruct, 194390464u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t price;
    ConfItemAmount itemAmount;

    ConfShopOffer() { ConfShopOffer::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("price", price, 0u);
        v.Nested("itemAmount", itemAmount);
    }
};

} // namespace game
