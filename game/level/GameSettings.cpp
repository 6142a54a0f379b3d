#include "game/level/GameSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Prefs.h"

namespace game {

void GameSettings::Load(std::shared_ptr<ConfGameLevels> levelsConfig, std::shared_ptr<ConfGameBuffs> buffsConfig) {
    _levels = std::make_unique<LevelSettings>(std::move(levelsConfig));
    _buffs = std::make_unique<BuffSettings>(std::move(buffsConfig));
    LoadPlayerSettings();
}

void GameSettings::LoadPlayerSettings() {
    using engine::Prefs;
    if (!Prefs::HasKey(VIBRATION_KEY) || !Prefs::HasKey(SOUND_KEY)) {
        _vibrationIsActive = true;
        _soundIsActive = true;
        Prefs::SetInt(VIBRATION_KEY, 1);
        Prefs::SetInt(SOUND_KEY, 1);
        return;
    }
    _vibrationIsActive = Prefs::GetInt(VIBRATION_KEY) != 0;
    _soundIsActive = Prefs::GetInt(SOUND_KEY) != 0;
}

void GameSettings::VibrationToggle() {
    _vibrationIsActive = !_vibrationIsActive;
    engine::Prefs::SetInt(VIBRATION_KEY, _vibrationIsActive ? 1 : 0);
    engine::Prefs::Save();
}

void GameSettings::SoundToggle() {
    _soundIsActive = !_soundIsActive;
    engine::Prefs::SetInt(SOUND_KEY, _soundIsActive ? 1 : 0);
    engine::Prefs::Save();
}

const LevelSettings& GameSettings::Levels() {
    if (!_levels) throw engine::InvalidOperationException("GameSettings: level settings are not loaded");
    return *_levels;
}

const BuffSettings& GameSettings::Buffs() {
    if (!_buffs) throw engine::InvalidOperationException("GameSettings: buff settings are not loaded");
    return *_buffs;
}

void GameSettings::Reset() {
    _levels.reset();
    _buffs.reset();
    _vibrationIsActive = _soundIsActive = true;
}

} // namespace game
