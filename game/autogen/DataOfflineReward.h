/*
 * Remembers a single time text inside DataTimeRewards, apart from the daily reward's own
 * lastEntryTime.
 */
#pragma once
// Offline reward state; the time is text.
#include <string>

#include "game/autogen/MetaClass.h"

namespace game {

class DataOfflineReward : public MetaClass<DataOfflineReward, metagen::IMetaStruct, 130185985u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::string lastEntryTime;

    DataOfflineReward() { DataOfflineReward::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // Empty until a time is stored, so readers must handle empty text.
        v.Scalar("lastEntryTime", lastEntryTime, "");
    }
};

} // namespace game
