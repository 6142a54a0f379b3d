/*
 * Registers a marker component that has no fields or behaviour of its own.
 */
#include "game/gameplay/shelves/ShelfFrame.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(ShelfFrame, engine::Behaviour)

} // namespace game
