#pragma once
// A sequence of level types to draw levels from.
#include <vector>

#include "game/autogen/EnumLevelType.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfLevelsPattern : public MetaClass<ConfLevelsPattern, metagen::BaseMetaStruct, 78652954u> {
public:
    std::vector<EnumLevelType> sequence;

    ConfLevelsPattern() { ConfLevelsPattern::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.EnumList("sequence", sequence);
    }
};

} // namespace game
