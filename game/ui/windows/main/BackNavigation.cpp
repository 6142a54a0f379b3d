/*
 * Gives each back press to the visible windows from the top down and, if none of them takes it, to
 * the running level or the main window.
 */
#include "game/ui/windows/main/BackNavigation.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Input.h"
#include "game/level/Level.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/main/QuitConfirmWindow.h"
#include "game/ui/windows/run/PauseWindow.h"

namespace game {

ENGINE_COMPONENT(BackNavigation, engine::Behaviour)

void BackNavigation::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Back();
}

void BackNavigation::Back() {
    WindowsController* windows = WindowsController::Current();
    if (!windows) return;
    // A copy: closing a window changes the stack.
    const std::vector<Window*> stack = windows->GetVisibleStack();
    // The topmost window is last in the stack, hence the reverse walk. With CoinsCounterWindow on
    // top, its Pass hands the press to the window below.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        switch ((*it)->OnBack()) {
        case Window::BackResponse::Close: (*it)->Close(); return;
        case Window::BackResponse::Keep: return;
        // Leaves only the switch, so the loop goes on to the next window.
        case Window::BackResponse::Pass: break;
        }
    }
    // Reached only when every visible window passed or none was visible.
    if (Level* level = Level::Current(); level && level->IsRunning()) {
        windows->ShowWindow<PauseWindow>();
        return;
    }
    if (windows->IsWindowVisible<MainWindow>()) windows->ShowWindow<QuitConfirmWindow>();
}

void BackNavigation::OnApplicationPause(bool paused) {
    // Acts on leaving, not on returning, and does not show the pause card again when already
    // paused.
    if (!paused || PauseWindow::IsPaused()) return;
    WindowsController* windows = WindowsController::Current();
    if (Level* level = Level::Current(); windows && level && level->IsRunning()) windows->ShowWindow<PauseWindow>();
}

} // namespace game
