#pragma once
// The level and buff settings built from the configuration at start-up, and
// the player's sound and vibration switches kept in the preference store.
#include <memory>

#include "game/autogen/ConfGameBuffs.h"
#include "game/autogen/ConfGameLevels.h"
#include "game/economy/BuffSettings.h"
#include "game/level/LevelSettings.h"

namespace game {

class GameSettings {
public:
    static constexpr const char* VIBRATION_KEY = "vibration_status";
    static constexpr const char* SOUND_KEY = "sound_status";

    static void Load(std::shared_ptr<ConfGameLevels> levelsConfig, std::shared_ptr<ConfGameBuffs> buffsConfig);
    static void LoadPlayerSettings();
    static void SoundToggle();
    static void VibrationToggle();

    // Throw InvalidOperationException before Load.
    static const LevelSettings& Levels();
    static const BuffSettings& Buffs();
    static bool IsLoaded() { return _levels != nullptr; }
    static bool SoundIsActive() { return _soundIsActive; }
    static bool VibrationIsActive() { return _vibrationIsActive; }
    // Replaces the settings (tests).
    static void Reset();

private:
    static inline std::unique_ptr<LevelSettings> _levels;
    static inline std::unique_ptr<BuffSettings> _buffs;
    static inline bool _vibrationIsActive = true;
    static inline bool _soundIsActive = true;
};

} // namespace game
