#include "game/ui/windows/main/QuitConfirmWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_COMPONENT(QuitConfirmWindow, game::Window)

void QuitConfirmWindow::Reflect(engine::Reflector& r) {
    r.Field("_quitButton", &QuitConfirmWindow::_quitButton).Field("_stayButton", &QuitConfirmWindow::_stayButton);
}

void QuitConfirmWindow::OnInit() {
    if (_quitButton) _quitButton->OnClick.Add([this] { Quit(); });
    if (_stayButton) _stayButton->OnClick.Add([this] { Stay(); });
}

// The platform's quit runs every component's quit hook first, so the game is saved.
void QuitConfirmWindow::Quit() { engine::Application::Quit(); }

void QuitConfirmWindow::Stay() {
    PlaySfx(WindowCloseSfx());
    Close();
}

} // namespace game
