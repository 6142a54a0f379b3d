/*
 * Lists a buff's levels in order, each with a price and an effect value.
 */
#pragma once
// Per-level table of a buff.
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfBuffLevel.h"

namespace game {

class ConfBuffProgression : public MetaClass<ConfBuffProgression, ConfBase, 9581002u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    // Empty by default, so check the size before indexing by a level.
    std::vector<ConfBuffLevel> levels;

    ConfBuffProgression() { ConfBuffProgression::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("levels", levels);
    }
};

} // namespace game
