/*
 * Registers the click notifier as an engine component; its behaviour is inline.
 */
#include "game/ui/framework/ClickHandlerMediator.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(ClickHandlerMediator, engine::Behaviour)

} // namespace game
