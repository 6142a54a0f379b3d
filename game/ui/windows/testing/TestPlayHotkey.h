#pragma once
// Opens the test window with F1 (closes it again on a second F1), and once
// at start when the game was started with --test-window. Lives beside the
// window manager.
#include "engine/core/Behaviour.h"

namespace game {

class TestPlayHotkey : public engine::Behaviour {
    ENGINE_TYPE(TestPlayHotkey)
public:
    static void Reflect(engine::Reflector&) {}

    // The test window opens as soon as the main window is first shown.
    static void OpenAtStart(bool on) { _openAtStart = on; }
    // Shows the test window, or closes it when it is shown.
    static void ToggleTestWindow();

protected:
    void Update() override;

private:
    static inline bool _openAtStart = false;
};

} // namespace game
