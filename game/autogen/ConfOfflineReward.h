#pragma once
// The offline reward ("@time_rewards/offline_reward").
#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfRewardItem.h"

namespace game {

class ConfOfflineReward : public MetaClass<ConfOfflineReward, ConfBase, 24295800u> {
    // No id constant of its own: the base's must not stand in for this class's id.
    static constexpr uint32_t STATIC_CLASS_ID = 0;

public:
    uint32_t bonusPerHour;
    ConfRewardItem item;

    ConfOfflineReward() { ConfOfflineReward::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("bonusPerHour", bonusPerHour, 0u);
        v.Nested("item", item);
    }
};

} // namespace game
