/*
 * Keeps the days of the cycle as an ordered list inside an identified config entry.
 */
#pragma once
// The daily reward cycle ("@time_rewards/daily_reward").
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfDailyRewardDay.h"

namespace game {

class ConfDailyReward : public MetaClass<ConfDailyReward, ConfBase, 186249772u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    // A day's place in this list is its number: ConfDailyRewardDay has no index field.
    std::vector<ConfDailyRewardDay> days;

    ConfDailyReward() { ConfDailyReward::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("days", days);
    }
};

} // namespace game
