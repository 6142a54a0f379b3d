#pragma once
// Progress toward the level item reward; itemId 0 names none.
#include "game/autogen/MetaClass.h"

namespace game {

class DataLevelReward : public MetaClass<DataLevelReward, metagen::IMetaStruct, 196863256u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t itemId;
    float progress;

    DataLevelReward() { DataLevelReward::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("itemId", itemId, 0u);
        v.Scalar("progress", progress, 0.0f);
    }
};

} // namespace game
