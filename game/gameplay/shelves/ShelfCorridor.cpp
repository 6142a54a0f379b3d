/*
 * Binds the active flag, the six shelf references and the six pattern strings of a corridor
 * section to template keys, and registers the component with the engine.
 */
#include "game/gameplay/shelves/ShelfCorridor.h"

#include "engine/core/Reflection.h"

#include "game/gameplay/shelves/ProductShelf.h"

namespace game {

// Each key must match the name used in the template data: changing a string here cuts the stored
// value off from its member.
void ShelfCorridor::Reflect(engine::Reflector& r) {
    r.Field("_isActive", &ShelfCorridor::_isActive)
        .Field("_shelfLU", &ShelfCorridor::_shelfLU)
        .Field("_shelfLM", &ShelfCorridor::_shelfLM)
        .Field("_shelfLB", &ShelfCorridor::_shelfLB)
        .Field("_shelfRB", &ShelfCorridor::_shelfRB)
        .Field("_shelfRM", &ShelfCorridor::_shelfRM)
        .Field("_shelfRU", &ShelfCorridor::_shelfRU)
        .Field("_lU", &ShelfCorridor::_lU)
        .Field("_lM", &ShelfCorridor::_lM)
        .Field("_lB", &ShelfCorridor::_lB)
        .Field("_rB", &ShelfCorridor::_rB)
        .Field("_rM", &ShelfCorridor::_rM)
        .Field("_rU", &ShelfCorridor::_rU);
}
ENGINE_COMPONENT(ShelfCorridor, engine::Behaviour)

} // namespace game
