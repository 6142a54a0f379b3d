#pragma once
// The phone's vibrator as the haptics backend (Android only; the app needs
// the VIBRATE permission). Predefined effects where the system has them
// (API 29+), timed pulses with an amplitude on API 26–28, plain pulses below.
#ifdef __ANDROID__
#include <jni.h>

#include "engine/fx/Haptics.h"

namespace engine {

class AndroidHaptics final : public IHapticsBackend {
public:
    ~AndroidHaptics() override;
    bool IsSupported() override;
    void Play(HapticType type) override;
    void StopAll() override;

private:
    // The system's Vibrator, looked up on first use (JNI is not ready while
    // static objects are built).
    jobject Vibrator(JNIEnv*& env);
    jobject _vibrator = nullptr;
    bool _probed = false;
    bool _hasVibrator = false;
};

} // namespace engine
#endif
