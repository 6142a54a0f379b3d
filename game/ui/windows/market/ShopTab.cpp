/*
 * Binds a tab's picture, backgrounds and button, and reports taps to whoever set the click action.
 * Init has to come before SetSpriteFromPath and SetActiveState, since both skip parts that have
 * not been found.
 */
#include "game/ui/windows/market/ShopTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Assets.h"

namespace game {

ENGINE_COMPONENT(ShopTab, engine::Behaviour)

namespace {
// Gives null when nothing is at the path; the tab then works without that part.
engine::GameObject* Child(engine::Component& c, const char* path) {
    engine::Transform* t = c.GetGameObject().GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}
} // namespace

void ShopTab::Init() {
    if (engine::GameObject* icon = Child(*this, "Icon")) _icon = icon->GetComponent<engine::Image>();
    _activeBackground = Child(*this, "Active");
    _inactiveBackground = Child(*this, "Inactive");
    if (engine::GameObject* button = Child(*this, "Button")) _button = button->GetComponent<engine::Button>();
    if (_button) _button->OnClick.Add(this, &ShopTab::OnClick);
}

void ShopTab::OnClick() {
    // Passes the tab itself, which lets the market look up its index in the list of tabs.
    if (_clickAction) _clickAction(this);
}

void ShopTab::SetSpriteFromPath(const std::string& path) {
    Assets::Load<engine::Sprite>(path); // a missing picture fails here, naming its path
    if (_icon) _icon->SetSprite(engine::Resources::LoadShared<engine::Sprite>(path));
}

void ShopTab::SetActiveState(bool active) {
    // The backgrounds are switched as opposites, so exactly one is on when both exist.
    if (_activeBackground) _activeBackground->SetActive(active);
    if (_inactiveBackground) _inactiveBackground->SetActive(!active);
}

// A tab without an "Active" child answers false, whatever state was set.
bool ShopTab::IsActiveLook() const { return _activeBackground && _activeBackground->ActiveSelf(); }

} // namespace game
