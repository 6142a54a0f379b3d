#pragma once
// A loot item: the coin template it spawns.
#include <string>

#include "game/autogen/ConfBase.h"

namespace game {

class ConfLootItem : public MetaClass<ConfLootItem, ConfBase, 117590126u> {
    // No id constant of its own: the base's must not stand in for this class's id.
    static constexpr uint32_t STATIC_CLASS_ID = 0;

public:
    std::string prefab;

    ConfLootItem() { ConfLootItem::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("prefab", prefab, "");
    }
};

} // namespace game
