/*
 * Holds the level and buff settings and the player's switches in static storage, and keeps the
 * switches, the preference store and the services in step. Loading reads the switches into memory
 * without touching the services; a separate apply step hands them over. A toggle does all of it in
 * turn: flip, store, apply.
 */
#include "game/level/GameSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Motion.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/services/Sound.h"
#include "game/services/Vibration.h"

namespace game {

// Each settings object is fully built before it replaces the old one, so if building the level
// settings throws, the previous ones stay in place and the switches are not read again.
void GameSettings::Load(std::shared_ptr<ConfGameLevels> levelsConfig, std::shared_ptr<ConfGameBuffs> buffsConfig) {
    _levels = std::make_unique<LevelSettings>(std::move(levelsConfig));
    _buffs = std::make_unique<BuffSettings>(std::move(buffsConfig));
    LoadPlayerSettings();
}

void GameSettings::LoadPlayerSettings() {
    using engine::Prefs;
    // The comfort options first: the early return below is about the two
    // switches only.
    _reduceMotionIsActive = Prefs::TryGetInt(REDUCE_MOTION_KEY).value_or(0) != 0;
    _batterySaverIsActive = Prefs::TryGetInt(BATTERY_SAVER_KEY).value_or(0) != 0;
    // A key that holds something other than an integer counts as missing.
    const auto vibration = Prefs::TryGetInt(VIBRATION_KEY);
    const auto sound = Prefs::TryGetInt(SOUND_KEY);
    // With vibration stored as 0 and no sound key, both switches come out on and both keys are
    // written as 1, so the next load finds two integers and takes the path below.
    if (!vibration || !sound) {
        _vibrationIsActive = true;
        _soundIsActive = true;
        Prefs::SetInt(VIBRATION_KEY, 1);
        Prefs::SetInt(SOUND_KEY, 1);
        return;
    }
    _vibrationIsActive = *vibration != 0;
    _soundIsActive = *sound != 0;
}

void GameSettings::ApplyPlayerSettings() {
    ApplySound();
    ApplyVibration();
    ApplyComfort();
}

void GameSettings::ApplySound() {
    if (_soundIsActive) Sound::Unmute();
    else Sound::Mute();
}

void GameSettings::ApplyVibration() {
    if (_vibrationIsActive) Vibration::Enable();
    else Vibration::Disable();
}

// Both options are passed on whichever one changed. The values for an inactive saver are passed
// explicitly too, so switching it off replaces the cap of 30 and the scale of 0.75 set earlier.
void GameSettings::ApplyComfort() {
    engine::Motion::SetReduced(_reduceMotionIsActive);
    engine::Engine::SetTargetFrameRate(_batterySaverIsActive ? BATTERY_SAVER_FRAME_RATE : 0);
    engine::RenderSystem::SetScreenRenderScale(_batterySaverIsActive ? BATTERY_SAVER_RENDER_SCALE : 1.f);
}

// Loading treats any nonzero integer as on, so the 1 or 0 written here reads back as the same
// state.
void GameSettings::Store(const char* key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
    engine::Prefs::Save();
}

void GameSettings::VibrationToggle() {
    _vibrationIsActive = !_vibrationIsActive;
    Store(VIBRATION_KEY, _vibrationIsActive);
    ApplyVibration();
}

void GameSettings::SoundToggle() {
    _soundIsActive = !_soundIsActive;
    Store(SOUND_KEY, _soundIsActive);
    ApplySound();
}

void GameSettings::ReduceMotionToggle() {
    _reduceMotionIsActive = !_reduceMotionIsActive;
    Store(REDUCE_MOTION_KEY, _reduceMotionIsActive);
    ApplyComfort();
}

void GameSettings::BatterySaverToggle() {
    _batterySaverIsActive = !_batterySaverIsActive;
    Store(BATTERY_SAVER_KEY, _batterySaverIsActive);
    ApplyComfort();
}

// The reference points into an object that Load and Reset replace or destroy, so it must not be
// kept across either call.
const LevelSettings& GameSettings::Levels() {
    if (!_levels) throw engine::InvalidOperationException("GameSettings: level settings are not loaded");
    return *_levels;
}

const BuffSettings& GameSettings::Buffs() {
    if (!_buffs) throw engine::InvalidOperationException("GameSettings: buff settings are not loaded");
    return *_buffs;
}

// The stored keys are left alone, so LoadPlayerSettings can bring the player's choices back. Of
// the services, only the comfort ones are updated here.
void GameSettings::Reset() {
    _levels.reset();
    _buffs.reset();
    _vibrationIsActive = _soundIsActive = true;
    _reduceMotionIsActive = _batterySaverIsActive = false;
    ApplyComfort();
}

} // namespace game
