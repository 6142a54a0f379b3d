#include "game/gameplay/track/PlayerInput.h"

#include "engine/core/Reflection.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace game {

void PlayerInput::Reflect(engine::Reflector& r) { r.Field("_sensitivity", &PlayerInput::_sensitivity); }
ENGINE_COMPONENT(PlayerInput, engine::Behaviour)

void PlayerInput::Awake() { _screenWidth = static_cast<float>(engine::Screen::Width()); }

void PlayerInput::Update() {
    using engine::Input;
    auto pointer = [] {
        engine::Vector2 p = Input::MousePosition();
        return engine::Vector3(p.x, p.y, 0.f);
    };
    if (!_touchBegan) {
        if (Input::GetMouseButtonDown(0)) {
            _touchBegan = true;
            _touchPosition = pointer();
        }
        if (!_touchBegan) {
            HasInput.SetValue(false);
            return;
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        _touchBegan = false;
        HasInput.SetValue(false);
        return;
    }
    engine::Vector3 now = pointer();
    _touchDelta = now - _touchPosition;
    _touchPosition = now;
    // A zero-width screen (no display yet) must not turn the offset into NaN.
    if (_screenWidth > 0.f) _offsetInput += _touchDelta.x / _screenWidth * _sensitivity;
    _offsetInput = engine::Mathf::Clamp(_offsetInput, -1.f, 1.f);
    HasInput.SetValue(true);
}

} // namespace game
