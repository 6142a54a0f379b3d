#pragma once
// One level item reward; item is replaced on reading by the class named on the wire.
#include <memory>
#include <string>

#include "game/autogen/ConfBaseShopItem.h"
#include "game/autogen/EnumShopType.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfLevelRewardItem : public MetaClass<ConfLevelRewardItem, metagen::BaseMetaStruct, 249130611u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::string openPreviewIcon;
    std::string hidedPreviewIcon;
    std::shared_ptr<ConfBaseShopItem> item;
    EnumShopType itemType;

    ConfLevelRewardItem() { ConfLevelRewardItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("openPreviewIcon", openPreviewIcon, "");
        v.Scalar("hidedPreviewIcon", hidedPreviewIcon, "");
        v.Poly("item", item);
        v.Enum("itemType", itemType, EnumShopType::NONE);
    }
};

} // namespace game
