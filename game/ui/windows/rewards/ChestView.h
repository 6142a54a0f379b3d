#pragma once
// One chest of the chest game: closed, or open with its coin prize in a
// bubble above it and a burst. The chest's button stops taking presses once
// it is open.
//
// Template fields: "_icon" (image), "_openVFX" (object), "_message" (the
// prize label; its parent is the bubble), "_closedIcon", "_openedIcon"
// (pictures).
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace game {

class ChestView : public engine::Behaviour {
    ENGINE_TYPE(ChestView)
public:
    static void Reflect(engine::Reflector& r);

    void SetCloseView();
    void SetOpenView(const std::string& value);
    bool IsOpen() const;

    engine::Button* GetButton() const;
    engine::Text* Prize() const { return _message.Get(); }
    engine::GameObject* OpenEffect() const { return _openVFX.Get(); }

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _openVFX;
    engine::Ref<engine::Text> _message;
    std::shared_ptr<engine::Sprite> _closedIcon;
    std::shared_ptr<engine::Sprite> _openedIcon;
};

} // namespace game
