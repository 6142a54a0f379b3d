/*
 * Holds two level counters, a sequence of numbers and the nested item reward progress, as part of
 * DataGame.
 */
#pragma once
// Level progress.
#include <vector>

#include "game/autogen/DataLevelReward.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataProgress : public MetaClass<DataProgress, metagen::IMetaStruct, 50723940u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t completed;
    uint32_t position;
    // Starts empty while position starts at 0, so even index 0 is out of range until the list is
    // filled.
    std::vector<uint32_t> sequence;
    DataLevelReward levelReward;

    DataProgress() { DataProgress::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("completed", completed, 0u);
        v.Scalar("position", position, 0u);
        v.List("sequence", sequence);
        v.Nested("levelReward", levelReward);
    }
};

} // namespace game
