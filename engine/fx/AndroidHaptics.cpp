/*
 * Plays short vibrations through Android's vibrator service over JNI; on other platforms it
 * compiles to nothing. The public calls go through Vibrator, which looks the service up once and
 * keeps a global reference that the destructor releases. Play then chooses the richest form the
 * system's API level offers, from predefined effects down to a plain timed pulse. Java exceptions
 * are cleared along the way, so a failed vibration is dropped without disturbing the game.
 */
#include "engine/fx/AndroidHaptics.h"

#ifdef __ANDROID__
#include <SDL.h>
#include <SDL_system.h>

#include <memory>

#include "engine/core/PlatformLog.h"

namespace engine {
namespace {
// android.os.VibrationEffect predefined ids.
constexpr jint EFFECT_CLICK = 0;
constexpr jint EFFECT_DOUBLE_CLICK = 1;
constexpr jint EFFECT_TICK = 2;
constexpr jint EFFECT_HEAVY_CLICK = 5;

struct Pulse {
    jint predefined; // -1: a timed pulse even where effects exist
    jlong ms;
    jint amplitude;  // 1..255
};
// Indexed by the haptic type number (1–6).
constexpr Pulse PULSES[] = {{-1, 0, 0},
                            {EFFECT_DOUBLE_CLICK, 120, 150},  // success
                            {EFFECT_HEAVY_CLICK, 160, 180},   // warning
                            {-1, 220, 255},                   // failure
                            {EFFECT_TICK, 20, 60},            // light impact
                            {EFFECT_CLICK, 40, 140},          // medium impact
                            {EFFECT_HEAVY_CLICK, 60, 255}};   // heavy impact

// Clears a pending Java exception and reports whether there was one; most JNI calls are not
// allowed while one is pending.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
} // namespace

AndroidHaptics::~AndroidHaptics() {
    if (!_vibrator) return;
    if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) env->DeleteGlobalRef(_vibrator);
}

// Sets env on every call, because a JNIEnv belongs to the calling thread and must not be cached.
jobject AndroidHaptics::Vibrator(JNIEnv*& env) {
    env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return nullptr;
    if (_probed) return _vibrator;
    // Set before the lookup, so its outcome, including a failure, stands for later calls.
    _probed = true;
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) return nullptr;
    jclass context = env->GetObjectClass(activity);
    jmethodID getService = env->GetMethodID(context, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring name = env->NewStringUTF("vibrator");
    jobject vibrator = getService ? env->CallObjectMethod(activity, getService, name) : nullptr;
    if (Failed(env)) vibrator = nullptr;
    // Local references are released by hand, since a long-running native loop may not return to
    // Java, which would otherwise free them.
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(context);
    env->DeleteLocalRef(activity);
    if (!vibrator) {
        PlatformLog::Write(LogLevel::Warning, "Haptics: no vibrator service");
        return nullptr;
    }
    jclass cls = env->GetObjectClass(vibrator);
    jmethodID has = env->GetMethodID(cls, "hasVibrator", "()Z");
    _hasVibrator = has && env->CallBooleanMethod(vibrator, has);
    if (Failed(env)) _hasVibrator = false;
    env->DeleteLocalRef(cls);
    // A local reference does not last beyond the native call, so the cached one must be global.
    _vibrator = env->NewGlobalRef(vibrator);
    env->DeleteLocalRef(vibrator);
    return _vibrator;
}

bool AndroidHaptics::IsSupported() {
    JNIEnv* env = nullptr;
    // Vibrator must run first, because it fills in _hasVibrator.
    return Vibrator(env) && _hasVibrator;
}

void AndroidHaptics::Play(HapticType type) {
    int n = static_cast<int>(type);
    // Keeps the index inside the table; row 0 is only a filler.
    if (n < 1 || n > 6) return;
    JNIEnv* env = nullptr;
    jobject vib = Vibrator(env);
    if (!vib || !_hasVibrator) return;
    const Pulse& p = PULSES[n];
    int api = SDL_GetAndroidSDKVersion();
    jclass vibCls = env->GetObjectClass(vib);
    // VibrationEffect exists from API 26 and createPredefined from 29. Type 1 is a double click
    // from 29 on, a 120 ms pulse at amplitude 150 on 26 to 28, and a plain 120 ms pulse below
    // that. Type 3 has -1 and stays a timed pulse on every level.
    if (api >= 26) {
        jclass effectCls = env->FindClass("android/os/VibrationEffect");
        jobject effect = nullptr;
        if (effectCls && !Failed(env)) {
            if (api >= 29 && p.predefined >= 0) {
                jmethodID m = env->GetStaticMethodID(effectCls, "createPredefined", "(I)Landroid/os/VibrationEffect;");
                if (m) effect = env->CallStaticObjectMethod(effectCls, m, p.predefined);
            } else {
                jmethodID m = env->GetStaticMethodID(effectCls, "createOneShot", "(JI)Landroid/os/VibrationEffect;");
                if (m) effect = env->CallStaticObjectMethod(effectCls, m, p.ms, p.amplitude);
            }
            if (Failed(env)) effect = nullptr;
        }
        if (effect) {
            jmethodID vibrate = env->GetMethodID(vibCls, "vibrate", "(Landroid/os/VibrationEffect;)V");
            if (vibrate) env->CallVoidMethod(vib, vibrate, effect);
            Failed(env);
            env->DeleteLocalRef(effect);
        }
        if (effectCls) env->DeleteLocalRef(effectCls);
    } else {
        jmethodID vibrate = env->GetMethodID(vibCls, "vibrate", "(J)V");
        if (vibrate) env->CallVoidMethod(vib, vibrate, p.ms);
        Failed(env);
    }
    env->DeleteLocalRef(vibCls);
}

void AndroidHaptics::StopAll() {
    JNIEnv* env = nullptr;
    jobject vib = Vibrator(env);
    if (!vib) return;
    jclass cls = env->GetObjectClass(vib);
    jmethodID cancel = env->GetMethodID(cls, "cancel", "()V");
    // Ends the vibration in progress, whichever form Play used to start it.
    if (cancel) env->CallVoidMethod(vib, cancel);
    Failed(env);
    env->DeleteLocalRef(cls);
}

} // namespace engine
#endif
