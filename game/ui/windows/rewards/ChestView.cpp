/*
 * Switches a chest between its closed and open look and answers which one it shows, using the
 * icon's sprite itself as the state.
 */
#include "game/ui/windows/rewards/ChestView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_COMPONENT(ChestView, engine::Behaviour)

void ChestView::Reflect(engine::Reflector& r) {
    r.Field("_icon", &ChestView::_icon)
        .Field("_openVFX", &ChestView::_openVFX)
        .Field("_message", &ChestView::_message)
        .Field("_closedIcon", &ChestView::_closedIcon)
        .Field("_openedIcon", &ChestView::_openedIcon);
}

// Looked up on each call and null if the object has no button, so callers test the result.
engine::Button* ChestView::GetButton() const { return GetGameObject().GetComponent<engine::Button>(); }

namespace {
// The bubble is found as the label's parent; a missing label or a label without a parent gives
// null, and the bubble is then left alone.
engine::GameObject* Bubble(engine::Text* message) {
    engine::Transform* parent = message ? message->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}
} // namespace

void ChestView::SetCloseView() {
    if (_icon) _icon->SetSprite(_closedIcon);
    if (engine::GameObject* bubble = Bubble(_message.Get())) bubble->SetActive(false);
    if (_openVFX) _openVFX->SetActive(false);
    if (engine::Button* b = GetButton()) b->SetInteractable(true);
}

void ChestView::SetOpenView(const std::string& value) {
    if (_icon) _icon->SetSprite(_openedIcon);
    if (_message) _message->SetText(value);
    if (engine::GameObject* bubble = Bubble(_message.Get())) bubble->SetActive(true);
    if (_openVFX) _openVFX->SetActive(true);
    if (engine::Button* b = GetButton()) b->SetInteractable(false);
}

// Compares sprite pointers, so the closed and opened pictures must be different sprites, and
// changing the icon elsewhere would change the answer.
bool ChestView::IsOpen() const { return _icon && _openedIcon && _icon->GetSprite() == _openedIcon; }

} // namespace game
