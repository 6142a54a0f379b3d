#pragma once
// The "skip" control of a reward section: a child "Button" with its caption
// "Button/Text", shown only when the section lets the player move on.
#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class SkipButton : public engine::Behaviour {
    ENGINE_TYPE(SkipButton)
public:
    static void Reflect(engine::Reflector&) {}

    void SetHandler(std::function<void()> callback) { _callback = std::move(callback); }
    void ShowView() { SetView(true); }
    void HideView() { SetView(false); }
    engine::Button* GetButton() const { return _button.Get(); }

protected:
    void Awake() override;

private:
    void SetView(bool visible);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _text;
    std::function<void()> _callback;
};

} // namespace game
