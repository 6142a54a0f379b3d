/*
 * Stores the bought buffs as a list nested in DataGame, empty in a new state.
 */
#pragma once
// One entry per bought buff.
#include <vector>

#include "game/autogen/DataBuff.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataBuffs : public MetaClass<DataBuffs, metagen::IMetaStruct, 177917685u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    // The vector itself does not enforce one entry per type; code that adds entries must.
    std::vector<DataBuff> buffs;

    DataBuffs() { DataBuffs::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("buffs", buffs);
    }
};

} // namespace game
