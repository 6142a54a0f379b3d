#pragma once
// A reward: its picture, whether a video may multiply it, the item and amount.
#include <string>

#include "game/autogen/ConfItemAmount.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfRewardItem : public MetaClass<ConfRewardItem, metagen::BaseMetaStruct, 144057046u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::string iconPath;
    bool canMultiplie;
    ConfItemAmount item;

    ConfRewardItem() { ConfRewardItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("iconPath", iconPath, "");
        v.Scalar("canMultiplie", canMultiplie, false);
        v.Nested("item", item);
    }
};

} // namespace game
