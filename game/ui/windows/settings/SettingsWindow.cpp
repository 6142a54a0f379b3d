/*
 * Links the boxes and buttons of a window to the stored game settings. OnInit copies the stored
 * switches into the boxes and subscribes the handlers; from then on a click goes from the box to
 * its handler, into GameSettings, and back to the box. The settings store holds the truth, and the
 * boxes only mirror it. Each control is optional and is tested before use.
 */
#include "game/ui/windows/settings/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "game/core/G.h"
#include "game/level/GameSettings.h"
#include "game/ui/framework/CheckBox.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/settings/GDPRWindow.h"

namespace game {

ENGINE_COMPONENT(SettingsWindow, game::Window)

void SettingsWindow::Reflect(engine::Reflector& r) {
    r.Field("_closeButton", &SettingsWindow::_closeButton)
        .Field("_backupItemsButton", &SettingsWindow::_backupItemsButton)
        .Field("_gdprButton", &SettingsWindow::_gdprButton)
        .Field("_soundBox", &SettingsWindow::_soundBox)
        .Field("_vibrationBox", &SettingsWindow::_vibrationBox)
        .Field("_adsBox", &SettingsWindow::_adsBox)
        .Field("_ccpaBox", &SettingsWindow::_ccpaBox)
        .Field("_reduceMotionBox", &SettingsWindow::_reduceMotionBox)
        .Field("_batterySaverBox", &SettingsWindow::_batterySaverBox);
}

void SettingsWindow::OnInit() {
    if (_closeButton) _closeButton->OnClick.Add([this] { Close(); });
    if (_soundBox) {
        // The stored value is put in before the handler is added, because the handler inverts the
        // store: run during set-up, it would flip the player's choice.
        _soundBox->SetState(GameSettings::SoundIsActive());
        _soundBox->OnChangeState.Add(this, &SettingsWindow::OnSoundBoxClick);
    }
    if (_vibrationBox) {
        _vibrationBox->SetState(GameSettings::VibrationIsActive());
        _vibrationBox->OnChangeState.Add(this, &SettingsWindow::OnVibrationBoxClick);
    }
    if (_backupItemsButton) _backupItemsButton->OnClick.Add(this, &SettingsWindow::OnBackupItemsClick);
    if (_gdprButton) _gdprButton->OnClick.Add(this, &SettingsWindow::OpenInformationWindow);
    if (_ccpaBox) {
        // This box is made inert, unchecked and then hidden, so its handler stays connected
        // without the player being able to reach it.
        _ccpaBox->SetInteractable(false);
        _ccpaBox->SetState(false);
        _ccpaBox->OnChangeState.Add(this, &SettingsWindow::OnCCPABoxClick);
        _ccpaBox->GetGameObject().SetActive(false);
    }
    if (_adsBox) {
        // The handler comes before the state here, unlike the stored switches. Its body is empty,
        // so the order changes nothing.
        _adsBox->OnChangeState.Add(this, &SettingsWindow::OnAdsBoxClick);
        _adsBox->SetState(true);
        _adsBox->SetInteractable(true);
    }
    if (_reduceMotionBox) {
        _reduceMotionBox->SetState(GameSettings::ReduceMotionIsActive());
        _reduceMotionBox->OnChangeState.Add(this, &SettingsWindow::OnReduceMotionBoxClick);
    }
    if (_batterySaverBox) {
        _batterySaverBox->SetState(GameSettings::BatterySaverIsActive());
        _batterySaverBox->OnChangeState.Add(this, &SettingsWindow::OnBatterySaverBoxClick);
    }
}

void SettingsWindow::OpenInformationWindow() {
    G* g = G::Instance();
    // Prefers the controller held by the game object G and falls back to the current one when G or
    // its controller is absent. With neither, the click does nothing.
    WindowsController* windows = g && g->Windows() ? g->Windows() : WindowsController::Current();
    if (!windows) return;
    if (GDPRWindow* w = windows->GetOrCreateWindow<GDPRWindow>()) w->Show();
}

void SettingsWindow::OnBackupItemsClick() {}

// The toggles invert the stored switch; the box is then shown as the switch
// stands, so the picture can never drift from what is stored.
void SettingsWindow::OnSoundBoxClick(bool) {
    // The bool argument is not read. With sound stored as on, a click stores off and the box is
    // then set to false, whatever it showed before.
    GameSettings::SoundToggle();
    if (_soundBox) _soundBox->SetState(GameSettings::SoundIsActive());
}

void SettingsWindow::OnVibrationBoxClick(bool) {
    GameSettings::VibrationToggle();
    if (_vibrationBox) _vibrationBox->SetState(GameSettings::VibrationIsActive());
}

void SettingsWindow::OnAdsBoxClick(bool) {}

void SettingsWindow::OnCCPABoxClick(bool) {}

void SettingsWindow::OnReduceMotionBoxClick(bool) {
    GameSettings::ReduceMotionToggle();
    if (_reduceMotionBox) _reduceMotionBox->SetState(GameSettings::ReduceMotionIsActive());
}

void SettingsWindow::OnBatterySaverBoxClick(bool) {
    GameSettings::BatterySaverToggle();
    if (_batterySaverBox) _batterySaverBox->SetState(GameSettings::BatterySaverIsActive());
}

} // namespace game
