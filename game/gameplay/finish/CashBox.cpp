/*
 * Registers the stopping point with the reflector, so templates can fill it by name.
 */
#include "game/gameplay/finish/CashBox.h"

#include "engine/core/Reflection.h"

namespace game {

void CashBox::Reflect(engine::Reflector& r) { r.Field("_pointForPlayer", &CashBox::_pointForPlayer); }
ENGINE_COMPONENT(CashBox, engine::Behaviour)

} // namespace game
