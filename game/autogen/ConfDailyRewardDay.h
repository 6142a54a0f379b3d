/*
 * Wraps one day's item collection by value, so a day has a collection even when its uniqueItems
 * list is empty.
 */
#pragma once
// One day of the daily reward cycle.
#include "game/autogen/ConfDailyRewardItemsCollection.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfDailyRewardDay : public MetaClass<ConfDailyRewardDay, metagen::BaseMetaStruct, 240909120u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    ConfDailyRewardItemsCollection items;

    ConfDailyRewardDay() { ConfDailyRewardDay::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // The value is one object holding uniqueItems and reserveItem, not an array, despite the
        // plural key.
        v.Nested("items", items);
    }
};

} // namespace game
