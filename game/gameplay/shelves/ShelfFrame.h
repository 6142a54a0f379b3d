#pragma once
// Marks the fixed parts of a shelf rack (uprights, back panel, boards, price
// strips). The shelf bootstrap batches them together with the static
// products, so a level's racks cost a few draw calls instead of a dozen each.
#include "engine/core/Behaviour.h"

namespace game {

class ShelfFrame : public engine::Behaviour {
    ENGINE_TYPE(ShelfFrame)

public:
    static void Reflect(engine::Reflector& r) {}
};

} // namespace game
