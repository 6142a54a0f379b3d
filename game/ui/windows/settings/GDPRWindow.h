#pragma once
// The information window, opened from the settings: what the game keeps and
// links to the privacy policy and the terms of service, opened in the system
// browser (a headless run only logs the address). Topmost of all windows.
#include <string>

#include "game/ui/framework/Window.h"
#include "settings/PrivacySettings.h"

namespace engine {
class Button;
}

namespace game {

class GDPRWindow : public Window {
    ENGINE_TYPE(GDPRWindow)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr const char* PRIVACY_URL = settings::PRIVACY_URL;
    static constexpr const char* TESMS_OF_SERVICE_URL = settings::TERMS_OF_SERVICE_URL;

    int ZOrder() const override { return -10; }

    void OnClickPrivacyButton();
    void OnClickTermsButton();
    void OpenURL(const std::string& url);

    engine::Button* CloseButton() const { return _closeButton.Get(); }
    engine::Button* PrivacyButton() const { return _privacyButton.Get(); }
    engine::Button* TermsButton() const { return _termsButton.Get(); }

protected:
    void OnInit() override;

private:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _privacyButton;
    engine::Ref<engine::Button> _termsButton;
};

} // namespace game
