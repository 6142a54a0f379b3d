#include "game/ui/windows/run/PauseWindow.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/G.h"
#include "game/level/GameLoop.h"
#include "game/ui/framework/WindowsController.h"

namespace game {

ENGINE_COMPONENT(PauseWindow, game::Window)

void PauseWindow::Reflect(engine::Reflector& r) {
    r.Field("_continueButton", &PauseWindow::_continueButton).Field("_mainMenuButton", &PauseWindow::_mainMenuButton);
}

void PauseWindow::OnInit() {
    if (_continueButton) _continueButton->OnClick.Add([this] { Continue(); });
    if (_mainMenuButton) _mainMenuButton->OnClick.Add([this] { ToMainMenu(); });
}

// The card has no slide-in, so the clock stops in the frame it was asked for.
void PauseWindow::OnShowed() { Pause(); }

void PauseWindow::OnHided() { Resume(); }

void PauseWindow::Pause() {
    if (!_paused) {
        _timeScaleBefore = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.f);
        _paused = true;
    }
    // A player who leaves the game from here has lost nothing.
    if (G* g = G::Instance()) g->SaveGameState();
}

void PauseWindow::Resume() {
    if (!_paused) return;
    engine::Time::SetTimeScale(_timeScaleBefore > 0.f ? _timeScaleBefore : 1.f);
    _paused = false;
}

void PauseWindow::Continue() {
    PlaySfx(WindowCloseSfx());
    Close();
    Resume();
}

void PauseWindow::ToMainMenu() {
    PlaySfx(WindowCloseSfx());
    Resume();
    G* g = G::Instance();
    WindowsController* windows = g ? g->Windows() : WindowsController::Current();
    if (windows) windows->HideVisibleStack();
    // The level is loaded again: its start view and the main window come back.
    if (g && g->Game()) g->Game()->RestartLevel();
}

} // namespace game
