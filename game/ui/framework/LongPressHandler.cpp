/*
 * Adds up unscaled frame time from pointer down and raises the event when the duration is reached.
 */
#include "game/ui/framework/LongPressHandler.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_COMPONENT(LongPressHandler, engine::Behaviour)

void LongPressHandler::Reflect(engine::Reflector& r) { r.Field("_duration", &LongPressHandler::_duration); }

void LongPressHandler::OnPointerDown(engine::PointerEventData&) {
    _held = true;
    _heldFor = 0.0;
}

void LongPressHandler::Update() {
    if (!_held) return;
    _heldFor += engine::Time::UnscaledDeltaTime();
    // The small tolerance keeps rounding in the sum from delaying the report by a frame.
    if (_heldFor + 1e-6 < _duration) return;
    _held = false;
    OnLongPress.Invoke();
}

} // namespace game
