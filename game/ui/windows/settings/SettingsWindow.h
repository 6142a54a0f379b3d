#pragma once
// The settings screen, opened from the main window: the sound and vibration
// switches, the two comfort options (reduce motion, battery saver), the
// language list, and the information (privacy) window. The restore-items
// button and the ads box do nothing in this build; the CCPA box is hidden.
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
}

namespace game {

class CheckBox;

class SettingsWindow : public Window {
    ENGINE_TYPE(SettingsWindow)
public:
    static void Reflect(engine::Reflector& r);
    int ZOrder() const override { return -5; }

    void OpenInformationWindow();
    void OnBackupItemsClick();
    void OnSoundBoxClick(bool value);
    void OnVibrationBoxClick(bool value);
    void OnAdsBoxClick(bool value);
    void OnCCPABoxClick(bool value);
    void OnReduceMotionBoxClick(bool value);
    void OnBatterySaverBoxClick(bool value);

    CheckBox* SoundBox() const { return _soundBox.Get(); }
    CheckBox* VibrationBox() const { return _vibrationBox.Get(); }
    CheckBox* AdsBox() const { return _adsBox.Get(); }
    CheckBox* CCPABox() const { return _ccpaBox.Get(); }
    CheckBox* ReduceMotionBox() const { return _reduceMotionBox.Get(); }
    CheckBox* BatterySaverBox() const { return _batterySaverBox.Get(); }
    engine::Button* CloseButton() const { return _closeButton.Get(); }
    engine::Button* GdprButton() const { return _gdprButton.Get(); }
    engine::Button* BackupItemsButton() const { return _backupItemsButton.Get(); }

protected:
    // Each box shows its stored switch before it is subscribed, so opening
    // the window changes nothing.
    void OnInit() override;

private:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backupItemsButton;
    engine::Ref<engine::Button> _gdprButton;
    engine::Ref<CheckBox> _soundBox;
    engine::Ref<CheckBox> _vibrationBox;
    engine::Ref<CheckBox> _adsBox;
    engine::Ref<CheckBox> _ccpaBox;
    engine::Ref<CheckBox> _reduceMotionBox;
    engine::Ref<CheckBox> _batterySaverBox;
};

} // namespace game
