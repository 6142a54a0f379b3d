#pragma once
// The consent prompt for personalised advertising: the screen dims under it,
// a click beside it does nothing, and it closes only through its two
// choices, which leave the answer in `dialog_status`. Nothing in this build
// shows it on its own (the tracking-consent service answers at once).
#include "game/services/IDFAPlatform.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
}

namespace game {

class IDFAWindow : public Window {
    ENGINE_TYPE(IDFAWindow)
public:
    using Status = TrackingStatus;
    static void Reflect(engine::Reflector& r);
    // Back does not answer the question for the player.
    BackResponse OnBack() const override { return BackResponse::Keep; }

    int ZOrder() const override { return -5; }
    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return false; }

    void OnTurnPersonaliesADSButtonClick();
    void OnKeepLessRelevantADSClick();
    void OnIDFAResult(bool accepted);

    Status dialog_status = Status::NotDetermined;

    engine::Button* TurnPersonalisedAdsButton() const { return _turnPersolaliesADS.Get(); }
    engine::Button* KeepLessRelevantAdsButton() const { return _keepLessRelevantADS.Get(); }
    engine::Button* CloseButton() const { return _closeButton.Get(); }

protected:
    void OnInit() override;

private:
    engine::Ref<engine::Button> _turnPersolaliesADS;
    engine::Ref<engine::Button> _keepLessRelevantADS;
    engine::Ref<engine::Button> _closeButton;
};

} // namespace game
