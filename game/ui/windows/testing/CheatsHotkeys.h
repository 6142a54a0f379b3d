#pragma once
// Space hides every shown window and, pressed again, shows them back. Kept
// switched off: the component removes itself as soon as it is made, so the
// toggle never runs in a build (F1 and the level label's long press open the
// test window instead).
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class Window;

class CheatsHotkeys : public engine::Behaviour {
    ENGINE_TYPE(CheatsHotkeys)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr size_t WINDOWS_CAPACITY = 10;

    CheatsHotkeys() { _windows.reserve(WINDOWS_CAPACITY); }
    // One frame of the toggle.
    void Toggle();

protected:
    void Awake() override;
    void Update() override { Toggle(); }

private:
    std::vector<engine::Ref<Window>> _windows;
};

} // namespace game
