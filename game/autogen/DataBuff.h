/*
 * Records which buff was bought and its level, as a list entry of DataBuffs.
 */
#pragma once
// A bought buff and its level.
#include "game/autogen/EnumBuffType.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataBuff : public MetaClass<DataBuff, metagen::IMetaStruct, 92567364u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    EnumBuffType type;
    uint32_t level;

    DataBuff() { DataBuff::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // The default is a buff type, not a "none" value: a new entry reads as BUFF1 at level 0.
        v.Enum("type", type, EnumBuffType::BUFF1);
        v.Scalar("level", level, 0u);
    }
};

} // namespace game
