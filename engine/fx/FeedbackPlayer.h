#pragma once
// Plays a list of feedbacks at a world position with an intensity: a particle
// effect spawned there, a shake of the main camera's output, a scale punch of
// a transform, a haptic, a sound. Intensity scales the shake, the punch and
// the sound's volume (for the feedbacks that ask for it); 0 or less plays
// nothing. A player that is switched off plays nothing and settles its
// running punches back to their scale. While motion is reduced (Motion),
// shakes and punches are left out.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class FeedbackType { Particles, CameraShake, ScalePunch, Haptic, Sound };

template <> struct EnumNames<FeedbackType> {
    static std::optional<FeedbackType> Parse(const std::string& s) {
        if (s == "Particles") return FeedbackType::Particles;
        if (s == "CameraShake") return FeedbackType::CameraShake;
        if (s == "ScalePunch") return FeedbackType::ScalePunch;
        if (s == "Haptic") return FeedbackType::Haptic;
        if (s == "Sound") return FeedbackType::Sound;
        return std::nullopt;
    }
};

struct Feedback {
    FeedbackType type = FeedbackType::CameraShake;
    bool active = true;
    bool scaleWithIntensity = true;
    // Particles: a template copied at the position (with its own rotation),
    // removed after `lifetime` seconds (0 keeps it).
    Ref<GameObject> prefab;
    Vector3 offset{0.f};
    float lifetime = 2.f;
    // Camera shake (world units, degrees, Hz) and punch duration (seconds).
    float amplitude = 0.2f;
    float rotationAmplitude = 1.f;
    float frequency = 20.f;
    float duration = 0.3f;
    // Scale punch: of `target` (the player's own object when absent), swinging
    // out by up to `punch` times its scale, with `vibrato` smaller swings after.
    Ref<Transform> target;
    Vector3 punch{0.2f, 0.2f, 0.2f};
    int vibrato = 1;
    // Haptic: the haptics library's type number (1–6).
    int hapticType = 5;
    // Sound: the name handed to the sound hook, and its volume.
    std::string sound;
    float volume = 1.f;

    static void Reflect(Reflector& r);
};

class FeedbackPlayer : public Behaviour {
    ENGINE_TYPE(FeedbackPlayer)

public:
    // (sound name, position, volume 0..1); set by whoever plays sounds.
    using SoundHook = std::function<void(const std::string&, const Vector3&, float)>;

    static void Reflect(Reflector& r);

    std::vector<Feedback>& Feedbacks() { return _feedbacks; }
    void Play(const Vector3& position, float intensity = 1.f);
    // Settles every running punch now.
    void StopFeedbacks();
    bool IsPlaying() const { return !_punches.empty(); }

    static SoundHook SetSoundHook(SoundHook hook);

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Punch {
        Ref<Transform> target;
        Vector3 base{1.f};
        Vector3 amount{0.f};
        float duration = 0.f;
        int vibrato = 1;
        float elapsed = 0.f;
    };
    void StartPunch(Transform& t, const Feedback& f, float k);

    std::vector<Feedback> _feedbacks;
    std::vector<Punch> _punches;
};

} // namespace engine
