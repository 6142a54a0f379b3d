#pragma once
// A day's candidates: unique items given once each, and the reserve item.
#include <vector>

#include "game/autogen/ConfRewardItem.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfDailyRewardItemsCollection : public MetaClass<ConfDailyRewardItemsCollection, metagen::BaseMetaStruct, 230940122u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::vector<ConfRewardItem> uniqueItems;
    ConfRewardItem reserveItem;

    ConfDailyRewardItemsCollection() { ConfDailyRewardItemsCollection::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("uniqueItems", uniqueItems);
        v.Nested("reserveItem", reserveItem);
    }
};

} // namespace game
