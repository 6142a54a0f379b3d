#pragma once
// A shop offer of a skin.
#include "game/autogen/ConfBaseShopItem.h"

namespace game {

class ConfSkinShopItem : public MetaClass<ConfSkinShopItem, ConfBaseShopItem, 138756830u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    ConfSkinShopItem() { ConfSkinShopItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        (void)v;
    }
};

} // namespace game
