#pragma once
// A shop: its kind and its offers (any class derived from ConfBaseShopItem).
#include <memory>
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfBaseShopItem.h"
#include "game/autogen/EnumShopType.h"

namespace game {

class ConfBaseShop : public MetaClass<ConfBaseShop, ConfBase, 139605103u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    EnumShopType shopType;
    std::vector<std::shared_ptr<ConfBaseShopItem>> confItems;

    ConfBaseShop() { ConfBaseShop::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Enum("shopType", shopType, EnumShopType::NONE);
        v.PolyList("confItems", confItems);
    }
};

} // namespace game
