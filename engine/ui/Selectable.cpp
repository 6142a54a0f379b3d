/*
 * Tracks whether a control is pressed and usable, and shows that as a tint on its target graphic.
 * Pointer and enable events change the state and then call UpdateTint, which derives the colour
 * afresh, with disabled taking precedence over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_COMPONENT(Selectable, Behaviour)

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", &Selectable::_interactable)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("colors", &Selectable::_colors);
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(GetTransform()); }

void Selectable::SetInteractable(bool v) {
    _interactable = v;
    // A control switched off while held must not come back pressed when it is switched on again.
    if (!v) _pressed = false;
    UpdateTint();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The graphic being let go returns to white, or it would keep the last state's tint.
    if (_targetGraphic && _targetGraphic.Get() != g) _targetGraphic->SetTint(Color::White());
    _targetGraphic = g;
    UpdateTint();
}

void Selectable::UpdateTint() {
    if (!_targetGraphic) return;
    const Color& c = !IsInteractable() ? _colors.disabledColor : _pressed ? _colors.pressedColor : _colors.normalColor;
    _targetGraphic->SetTint(c);
}

void Selectable::OnEnable() { UpdateTint(); }
void Selectable::OnDisable() {
    _pressed = false;
    UpdateTint();
}
// Canvas groups above and SetColors don't call UpdateTint here, so the tint is worked out again
// each frame.
void Selectable::LateUpdate() { UpdateTint(); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Release is accepted even when not interactable, so a press can't get stuck.
    _pressed = false;
    UpdateTint();
}

} // namespace engine
