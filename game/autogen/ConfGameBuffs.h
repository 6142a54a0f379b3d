#pragma once
// All buffs ("@game_buffs").
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfBuff.h"

namespace game {

class ConfGameBuffs : public MetaClass<ConfGameBuffs, ConfBase, 124255234u> {
    // No id constant of its own: the base's must not stand in for this class's id.
    static constexpr uint32_t STATIC_CLASS_ID = 0;

public:
    std::vector<ConfBuff> buffs;

    ConfGameBuffs() { ConfGameBuffs::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("buffs", buffs);
    }
};

} // namespace game
