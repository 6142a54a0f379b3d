#pragma once
// The level and buff settings built from the configuration at start-up, and
// the player's switches kept in the preference store: sound and vibration,
// and the two comfort options (reduce motion, battery saver).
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
    static constexpr const char* REDUCE_MOTION_KEY = "reduce_motion_status";
    static constexpr const char* BATTERY_SAVER_KEY = "battery_saver_status";
    // Battery saver: the frame rate cap and the share of the screen's
    // resolution the 3D view is drawn at (the UI stays sharp).
    static constexpr int BATTERY_SAVER_FRAME_RATE = 30;
    static constexpr float BATTERY_SAVER_RENDER_SCALE = 0.75f;
    // Reduce motion: coin flights take this share of their usual time.
    static constexpr float REDUCED_MOTION_FLIGHT = 0.5f;

    static void Load(std::shared_ptr<ConfGameLevels> levelsConfig, std::shared_ptr<ConfGameBuffs> buffsConfig);
    // Sound and vibration: both on (and stored so) unless both keys hold a
    // stored integer. The comfort options are off unless stored on.
    static void LoadPlayerSettings();
    // Hands every switch to its service: mutes or unmutes the sound, enables
    // or disables vibration, sets the motion and frame-pacing options. Called
    // once the services are up (and by each toggle for its own switch).
    static void ApplyPlayerSettings();
    // Each inverts its switch, stores it as 1 or 0 and applies it at once.
    static void SoundToggle();
    static void VibrationToggle();
    static void ReduceMotionToggle();
    static void BatterySaverToggle();

    // Throw InvalidOperationException before Load.
    static const LevelSettings& Levels();
    static const BuffSettings& Buffs();
    static bool IsLoaded() { return _levels != nullptr; }
    static bool SoundIsActive() { return _soundIsActive; }
    static bool VibrationIsActive() { return _vibrationIsActive; }
    static bool ReduceMotionIsActive() { return _reduceMotionIsActive; }
    static bool BatterySaverIsActive() { return _batterySaverIsActive; }
    // How long a coin flight of `seconds` lasts with the player's options.
    static float CoinFlightTime(float seconds) { return _reduceMotionIsActive ? seconds * REDUCED_MOTION_FLIGHT : seconds; }
    // Replaces the settings (tests).
    static void Reset();

private:
    static void ApplySound();
    static void ApplyVibration();
    static void ApplyComfort();
    static void Store(const char* key, bool value);

    static inline std::unique_ptr<LevelSettings> _levels;
    static inline std::unique_ptr<BuffSettings> _buffs;
    static inline bool _vibrationIsActive = true;
    static inline bool _soundIsActive = true;
    static inline bool _reduceMotionIsActive = false;
    static inline bool _batterySaverIsActive = false;
};

} // namespace game
