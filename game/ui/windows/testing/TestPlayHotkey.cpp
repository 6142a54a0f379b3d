/*
 * Turns the F1 key and a one-time start flag into one toggle of the test window. Both are polled
 * each frame and end in the same static toggle, which asks the window manager whether the window
 * is visible instead of keeping a state of its own.
 */
#include "game/ui/windows/testing/TestPlayHotkey.h"

#include <exception>

#include "engine/core/Reflection.h"
#include "engine/platform/Input.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/testing/TestPlayWindow.h"

namespace game {

ENGINE_COMPONENT(TestPlayHotkey, engine::Behaviour)

void TestPlayHotkey::ToggleTestWindow() {
    WindowsController* windows = WindowsController::Current();
    if (!windows) return;
    if (windows->IsWindowVisible<TestPlayWindow>()) {
        windows->CloseWindow<TestPlayWindow>();
        return;
    }
    try {
        if (TestPlayWindow* w = windows->GetOrCreateWindow<TestPlayWindow>()) w->Show();
    } catch (const std::exception& e) {
        Log::Error(engine::Format("TestPlayWindow: {0}", e.what()));
    }
}

void TestPlayHotkey::Update() {
    WindowsController* windows = WindowsController::Current();
    if (_openAtStart && windows && windows->IsWindowVisible<MainWindow>()) {
        // Cleared before the toggle, so the window opens once and not on each frame in which the
        // main window is visible.
        _openAtStart = false;
        ToggleTestWindow();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) ToggleTestWindow();
}

} // namespace game
