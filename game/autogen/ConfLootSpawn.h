#pragma once
// Coins dropped by a world object: loot item ids and how many.
#include <vector>

#include "game/autogen/ConfBase.h"

namespace game {

class ConfLootSpawn : public MetaClass<ConfLootSpawn, ConfBase, 6530998u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::vector<uint32_t> items;
    uint32_t count;

    ConfLootSpawn() { ConfLootSpawn::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("items", items);
        v.Scalar("count", count, 0u);
    }
};

} // namespace game
