/*
 * Sets a pressed flag on the handle at pointer down and clears it at pointer up, each time after
 * the engine slider has handled the event.
 */
#include "game/ui/framework/CustomSlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/ui/framework/SliderHandle.h"

namespace game {

ENGINE_COMPONENT(CustomSlider, engine::Slider)

void CustomSlider::Awake() {
    engine::Slider::Awake();
    // Without a handle at this path the slider works as a plain one.
    if (engine::Transform* t = GetTransform().Find(HANDLE_PATH)) _handle = t->GetGameObject().GetComponent<SliderHandle>();
}

void CustomSlider::OnPointerDown(engine::PointerEventData& e) {
    engine::Slider::OnPointerDown(e);
    if (_handle) _handle->HandleIsPressed = true;
}

void CustomSlider::OnPointerUp(engine::PointerEventData& e) {
    engine::Slider::OnPointerUp(e);
    if (_handle) _handle->HandleIsPressed = false;
}

} // namespace game
