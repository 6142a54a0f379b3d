/*
 * Extends an offer's price and item amount with three picture strings and a grade; ConfBaseShop
 * and ConfLevelRewardItem hold it through shared_ptr, so a derived offer such as ConfSkinShopItem
 * can take its place.
 */
#pragma once
// A shop offer with its preview pictures and grade.
#include <string>

#include "game/autogen/ConfShopOffer.h"
#include "game/autogen/EnumGrade.h"

namespace game {

class ConfBaseShopItem : public MetaClass<ConfBaseShopItem, ConfShopOffer, 260977717u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::string previewPath;
    std::string openPreviewIcon;
    std::string hidedPreviewIcon;
    EnumGrade grade;

    ConfBaseShopItem() { ConfBaseShopItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("previewPath", previewPath, "");
        v.Scalar("openPreviewIcon", openPreviewIcon, "");
        v.Scalar("hidedPreviewIcon", hidedPreviewIcon, "");
        // An offer that leaves grade out reads as COMMON.
        v.Enum("grade", grade, EnumGrade::COMMON);
    }
};

} // namespace game
