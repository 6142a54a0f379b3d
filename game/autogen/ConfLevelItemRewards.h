#pragma once
// The level item rewards in order and the progress step range (percent).
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfLevelRewardItem.h"

namespace game {

class ConfLevelItemRewards : public MetaClass<ConfLevelItemRewards, ConfBase, 119711181u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::vector<ConfLevelRewardItem> items;
    float minProgressPerLevel;
    float maxProgressPerLevel;

    ConfLevelItemRewards() { ConfLevelItemRewards::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("items", items);
        v.Scalar("minProgressPerLevel", minProgressPerLevel, 0.0f);
        v.Scalar("maxProgressPerLevel", maxProgressPerLevel, 0.0f);
    }
};

} // namespace game
