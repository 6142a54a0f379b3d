/*
 * Every haptic request passes one gate: the device must support haptics and the game's own switch
 * must be on. Enable and Disable keep that switch and the engine's in step, and the Vibrate
 * methods differ only in the haptic type they pass on.
 */
#include "game/services/Vibration.h"

#include "engine/fx/Haptics.h"

namespace game {
namespace {
void PlayIfEnabled(engine::HapticType type) {
    // No plain-vibration fall-back and no controller rumble.
    if (Vibration::IsVibrationEnabled()) engine::Haptics::Play(type, false, false, -1);
}
} // namespace

bool Vibration::IsVibrationEnabled() { return engine::Haptics::IsSupported() && _active; }

void Vibration::Enable() {
    _active = true;
    engine::Haptics::SetActive(true);
}

void Vibration::Disable() {
    _active = false;
    engine::Haptics::SetActive(false);
}

void Vibration::VibrateSuccess() { PlayIfEnabled(engine::HapticType::Success); }
void Vibration::VibrateWarning() { PlayIfEnabled(engine::HapticType::Warning); }
void Vibration::VibrateFailure() { PlayIfEnabled(engine::HapticType::Failure); }
void Vibration::VibrateLight() { PlayIfEnabled(engine::HapticType::LightImpact); }
void Vibration::VibrateMedium() { PlayIfEnabled(engine::HapticType::MediumImpact); }
void Vibration::VibrateHeavy() { PlayIfEnabled(engine::HapticType::HeavyImpact); }

void Vibration::StopAll() {
    // After Disable this does nothing, so a stop has to come before it.
    if (IsVibrationEnabled()) engine::Haptics::StopAll(false);
}

} // namespace game
