/*
 * Keeps a checked and an interactable flag and redraws the pictures and the button from them after
 * each change. A click goes through OnButtonClick, which flips the checked flag, updates the view
 * and then tells the listeners.
 */
#include "game/ui/framework/CheckBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_COMPONENT(CheckBox, engine::Behaviour)

void CheckBox::Reflect(engine::Reflector& r) {
    r.Field("_button", &CheckBox::_button)
        .Field("_activeImage", &CheckBox::_activeImage)
        .Field("_inactiveImage", &CheckBox::_inactiveImage)
        .Field("_isInteractable", &CheckBox::_isInteractable)
        .Field("_isChecked", &CheckBox::_isChecked);
}

void CheckBox::Start() {
    if (_button) _button->OnClick.Add(this, &CheckBox::OnButtonClick);
}

void CheckBox::SetState(bool isEnabled) {
    _isChecked = isEnabled;
    UpdateView();
}

void CheckBox::SetInteractable(bool isInteractable) {
    _isInteractable = isInteractable;
    UpdateView();
}

void CheckBox::UpdateView() {
    if (_activeImage) _activeImage->GetGameObject().SetActive(_isChecked);
    if (_inactiveImage) _inactiveImage->GetGameObject().SetActive(!_isChecked);
    if (_button) {
        _button->SetInteractable(_isInteractable);
        // The target follows the picture that is switched on, since the other one is inactive.
        _button->SetTargetGraphic(_isChecked ? static_cast<engine::Graphic*>(_activeImage.Get())
                                             : static_cast<engine::Graphic*>(_inactiveImage.Get()));
    }
}

void CheckBox::OnButtonClick() {
    if (!_isInteractable) return;
    _isChecked = !_isChecked;
    UpdateView();
    // Raised last, so a listener that reads IsChecked or calls SetState finds the new state and
    // its view already in place.
    OnChangeState.Invoke(_isChecked);
}

} // namespace game
