/*
 * Registers the component and exposes both direction fields to the engine's reflection under their
 * own member names.
 */
#include "game/ui/framework/WindowAnimationSettings.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(WindowAnimationSettings, engine::Behaviour)

void WindowAnimationSettings::Reflect(engine::Reflector& r) {
    r.Field("openAnimation", &WindowAnimationSettings::openAnimation)
        .Field("closeAnimation", &WindowAnimationSettings::closeAnimation);
}

} // namespace game
