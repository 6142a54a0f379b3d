#pragma once
// Every shipped level, the default order and the patterns ("@game_levels").
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfLevelData.h"
#include "game/autogen/ConfLevelsPattern.h"

namespace game {

class ConfGameLevels : public MetaClass<ConfGameLevels, ConfBase, 12114033u> {
    // No id constant of its own: the base's must not stand in for this class's id.
    static constexpr uint32_t STATIC_CLASS_ID = 0;

public:
    std::vector<uint32_t> original;
    ConfLevelsPattern originalPattern;
    std::vector<ConfLevelsPattern> customPatterns;
    std::vector<ConfLevelData> levels;

    ConfGameLevels() { ConfGameLevels::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("original", original);
        v.Nested("originalPattern", originalPattern);
        v.List("customPatterns", customPatterns);
        v.List("levels", levels);
    }
};

} // namespace game
