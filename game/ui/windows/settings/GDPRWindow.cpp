/*
 * Connects the buttons of a window to its actions: one closes it, and the other two pass a fixed
 * address each through one shared method to the platform's URL opener.
 */
#include "game/ui/windows/settings/GDPRWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_COMPONENT(GDPRWindow, game::Window)

void GDPRWindow::Reflect(engine::Reflector& r) {
    r.Field("_closeButton", &GDPRWindow::_closeButton)
        .Field("_privacyButton", &GDPRWindow::_privacyButton)
        .Field("_termsButton", &GDPRWindow::_termsButton);
}

void GDPRWindow::OnInit() {
    // A button reference left unset by the layout is skipped, and the others still work.
    if (_closeButton) _closeButton->OnClick.Add([this] { Close(); });
    if (_privacyButton) _privacyButton->OnClick.Add(this, &GDPRWindow::OnClickPrivacyButton);
    if (_termsButton) _termsButton->OnClick.Add(this, &GDPRWindow::OnClickTermsButton);
}

void GDPRWindow::OnClickPrivacyButton() { OpenURL(PRIVACY_URL); }

void GDPRWindow::OnClickTermsButton() { OpenURL(TESMS_OF_SERVICE_URL); }

void GDPRWindow::OpenURL(const std::string& url) { engine::Application::OpenURL(url); }

} // namespace game
