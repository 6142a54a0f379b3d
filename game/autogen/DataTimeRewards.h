/*
 * Groups the offline and daily reward states by value, so DataGame has both even before a time is
 * stored.
 */
#pragma once
// Daily and offline reward times.
#include "game/autogen/DataDailyReward.h"
#include "game/autogen/DataOfflineReward.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataTimeRewards : public MetaClass<DataTimeRewards, metagen::IMetaStruct, 75363382u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    DataOfflineReward offline;
    DataDailyReward daily;

    DataTimeRewards() { DataTimeRewards::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // Visiting order is also wire order, so swapping these two lines changes the stored form.
        v.Nested("offline", offline);
        v.Nested("daily", daily);
    }
};

} // namespace game
