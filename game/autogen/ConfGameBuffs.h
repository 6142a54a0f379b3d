#pragma once
// All buffs ("@game_buffs").
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfBuff.h"

namespace game {

class ConfGameBuffs : public MetaClass<ConfGameBuffs, ConfBase, 124255234u> {
public:
    std::vector<ConfBuff> buffs;

    ConfGameBuffs() { ConfGameBuffs::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("buffs", buffs);
    }
};

} // namespace game
