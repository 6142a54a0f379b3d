#pragma once
// One tab of the market: the section's picture over an active or an inactive
// background; a tap asks the market to open its section.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

namespace game {

class ShopTab : public engine::Behaviour {
    ENGINE_TYPE(ShopTab)
public:
    static void Reflect(engine::Reflector&) {}

    // Finds "Icon", "Active", "Inactive" and "Button" below the tab.
    void Init();
    void SetClickAction(std::function<void(ShopTab*)> action) { _clickAction = std::move(action); }
    void SetSpriteFromPath(const std::string& path);
    void SetActiveState(bool active);
    bool IsActiveLook() const;

    engine::Button* GetButton() const { return _button.Get(); }
    engine::Image* Icon() const { return _icon.Get(); }

private:
    void OnClick();

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _activeBackground;
    engine::Ref<engine::GameObject> _inactiveBackground;
    engine::Ref<engine::Button> _button;
    std::function<void(ShopTab*)> _clickAction;
};

} // namespace game
