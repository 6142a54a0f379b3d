#include "game/gameplay/track/PlayerInput.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace game {

void PlayerInput::Reflect(engine::Reflector& r) { r.Field("_sensitivity", &PlayerInput::_sensitivity); }
ENGINE_COMPONENT(PlayerInput, engine::Behaviour)

void PlayerInput::Update() {
    using engine::Input;
    // While the game's clock stands still (the pause card, an advert over the
    // run) the runner takes no steering: a drag in progress is dropped, and a
    // finger still down when the run goes on steers only after a new press.
    if (engine::Time::TimeScale() <= 0.f) {
        _touchBegan = false;
        HasInput.SetValue(false);
        return;
    }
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
    // Read each frame: the window may be resized. A zero-width screen (no
    // display yet) must not turn the offset into NaN.
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    if (screenWidth > 0.f) _offsetInput += _touchDelta.x / screenWidth * _sensitivity;
    _offsetInput = engine::Mathf::Clamp(_offsetInput, -1.f, 1.f);
    HasInput.SetValue(true);
}

} // namespace game
