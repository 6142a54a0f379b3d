/*
 * Describes a level by number and type; ConfGameLevels keeps these in its levels list.
 */
#pragma once
// One shipped level: its number and kind.
#include "game/autogen/EnumLevelType.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfLevelData : public MetaClass<ConfLevelData, metagen::BaseMetaStruct, 214285742u> {
public:
    uint32_t levelID;
    EnumLevelType levelType;

    ConfLevelData() { ConfLevelData::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("levelID", levelID, 0u);
        // A level authored without a type counts as COMMON.
        v.Enum("levelType", levelType, EnumLevelType::COMMON);
    }
};

} // namespace game
