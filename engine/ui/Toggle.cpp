/*
 * Keeps an on/off state and the enabled flag of its check graphic in step, and notifies listeners
 * only when SetIsOn changes the value.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_COMPONENT(Toggle, Selectable)

void Toggle::Reflect(Reflector& r) { r.Field("isOn", &Toggle::_isOn).Field("graphic", &Toggle::_graphic); }

void Toggle::UpdateGraphic() {
    if (_graphic) _graphic->SetEnabled(_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // State and graphic change first, so a listener that asks the toggle sees the new value.
    SetIsOnWithoutNotify(on);
    OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

} // namespace engine
