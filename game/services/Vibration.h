#pragma once
// Haptic feedback for the game, gated by its own switch (off until Enable)
// and by whether the device has haptics. The player's vibration switch
// reaches it through the settings.
namespace game {

class Vibration {
public:
    static bool IsVibrationEnabled();
    static void Enable();
    static void Disable();

    static void VibrateLight();
    static void VibrateMedium();
    static void VibrateHeavy();
    static void VibrateFailure();
    static void VibrateSuccess();
    static void VibrateWarning();
    static void StopAll();

private:
    static inline bool _active = false;
};

} // namespace game
