/*
 * Turns pointer callbacks into button events, letting Selectable handle presses and releases
 * first.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(Button, Selectable)

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) OnPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // Read before the base call, which may clear it; a release without a press raises nothing.
    bool was = IsPressed();
    Selectable::OnPointerUp(e);
    if (was && IsInteractable()) OnRelease.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) OnClick.Invoke();
}

} // namespace engine
