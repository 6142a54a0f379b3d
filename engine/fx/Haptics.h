#pragma once
// The haptics library: whether the device can play haptics, a global active
// switch, playing one haptic of a kind, and stopping all. The work is done by
// a backend: on desktop an SDL haptic device when one is attached (otherwise
// unsupported); tests and other platforms install their own.
#include <memory>

namespace engine {

// Numbered as the game's vibration facade names them.
enum class HapticType { Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6 };

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    virtual bool IsSupported() = 0;
    virtual void Play(HapticType type) = 0;
    virtual void StopAll() = 0;
};

class Haptics {
public:
    static bool IsSupported();
    // While inactive, Play does nothing.
    static void SetActive(bool active);
    static bool IsActive();
    // `fallbackToVibrate`: play a plain vibration where typed haptics are
    // missing; `allowRumble`: also rumble game controllers (controllerId -1:
    // all). Neither is offered by the desktop backend.
    static void Play(HapticType type, bool fallbackToVibrate = false, bool allowRumble = false, int controllerId = -1);
    static void StopAll(bool withRumble = false);

    // Replaces the backend (null restores the platform's); returns the old one.
    static std::unique_ptr<IHapticsBackend> SetBackend(std::unique_ptr<IHapticsBackend> backend);
};

} // namespace engine
