/*
 * Tracks the day index of the daily cycle and two time texts as part of DataTimeRewards.
 */
#pragma once
// Daily reward state; times are text.
#include <string>

#include "game/autogen/MetaClass.h"

namespace game {

class DataDailyReward : public MetaClass<DataDailyReward, metagen::IMetaStruct, 21201349u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    // Empty text is the default for both times, so code that parses them has to expect it in a new
    // state.
    std::string nextRewardTime;
    std::string lastEntryTime;
    uint32_t dayIndex;

    DataDailyReward() { DataDailyReward::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("nextRewardTime", nextRewardTime, "");
        v.Scalar("lastEntryTime", lastEntryTime, "");
        v.Scalar("dayIndex", dayIndex, 0u);
    }
};

} // namespace game
