/*
 * Play walks a copy of the feedback list and hands each active entry to the part of the engine
 * that carries it out: instantiation, the main camera brain, haptics or the shared sound hook.
 * Scale punches are the only feedbacks that live on in the player. StartPunch records the target
 * and its rest scale in _punches, Update computes the scale from that record on each call, and the
 * record goes when the punch ends, its target disappears or StopFeedbacks runs.
 */
#include "engine/fx/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/Motion.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Haptics.h"
#include "engine/vcam/CameraBrain.h"

namespace engine {
namespace {
// A static inside the function is built on first use, so the hook can be set while other static
// objects are still being built. All players share it.
FeedbackPlayer::SoundHook& Hook() {
    static FeedbackPlayer::SoundHook h;
    return h;
}
} // namespace

void Feedback::Reflect(Reflector& r) {
    r.Field("type", &Feedback::type)
        .Field("active", &Feedback::active)
        .Field("scaleWithIntensity", &Feedback::scaleWithIntensity)
        .Field("prefab", &Feedback::prefab)
        .Field("offset", &Feedback::offset)
        .Field("lifetime", &Feedback::lifetime)
        .Field("amplitude", &Feedback::amplitude)
        .Field("rotationAmplitude", &Feedback::rotationAmplitude)
        .Field("frequency", &Feedback::frequency)
        .Field("duration", &Feedback::duration)
        .Field("target", &Feedback::target)
        .Field("punch", &Feedback::punch)
        .Field("vibrato", &Feedback::vibrato)
        .Field("hapticType", &Feedback::hapticType)
        .Field("sound", &Feedback::sound)
        .Field("volume", &Feedback::volume);
}

void FeedbackPlayer::Reflect(Reflector& r) { r.Field("_feedbacks", &FeedbackPlayer::_feedbacks); }
ENGINE_COMPONENT(FeedbackPlayer, Behaviour)

FeedbackPlayer::SoundHook FeedbackPlayer::SetSoundHook(SoundHook hook) {
    // The old hook is moved out before the slot is overwritten, so a caller can put it back later.
    SoundHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

void FeedbackPlayer::Play(const Vector3& position, float intensity) {
    // Written as a negated comparison so that a NaN intensity is turned away along with zero and
    // negative ones.
    if (!IsActiveAndEnabled() || !(intensity > 0.f)) return;
    // Copy: a spawned effect's Awake may reach back into this player.
    std::vector<Feedback> list = _feedbacks;
    for (const Feedback& f : list) {
        if (!f.active) continue;
        float k = f.scaleWithIntensity ? intensity : 1.f;
        switch (f.type) {
        case FeedbackType::Particles:
            if (GameObject* prefab = f.prefab.Get()) {
                GameObject* fx = Instantiate(*prefab, position + f.offset, prefab->GetTransform().LocalRotation());
                if (f.lifetime > 0.f) World::Destroy(fx, f.lifetime);
            }
            break;
        case FeedbackType::CameraShake:
            if (Motion::Reduced()) break;
            if (CameraBrain* brain = CameraBrain::Main())
                brain->Shake({f.amplitude * k, f.rotationAmplitude * k, f.frequency, f.duration});
            break;
        case FeedbackType::ScalePunch: {
            if (Motion::Reduced()) break;
            Transform* t = f.target ? f.target.Get() : &GetTransform();
            StartPunch(*t, f, k);
            break;
        }
        case FeedbackType::Haptic:
            // The type is a plain number in the data, so its range is checked before the cast to
            // the enum. Intensity has no effect on haptics or particles.
            if (f.hapticType >= 1 && f.hapticType <= 6) Haptics::Play(static_cast<HapticType>(f.hapticType));
            else PlatformLog::Write(LogLevel::Warning, "FeedbackPlayer on " + GetGameObject().Path() +
                                                           ": haptic type " + std::to_string(f.hapticType) +
                                                           " is not 1 to 6");
            break;
        case FeedbackType::Sound:
            // A volume of 0.8 at intensity 2 gives 1.6 and reaches the hook as 1.
            if (Hook() && !f.sound.empty()) Hook()(f.sound, position, std::clamp(f.volume * k, 0.f, 1.f));
            break;
        }
    }
}

void FeedbackPlayer::StartPunch(Transform& t, const Feedback& f, float k) {
    // Update divides by the duration, so a punch without one must never enter the list.
    if (f.duration <= 0.f) return;
    Vector3 base = t.LocalScale();
    // A punch on a transform that is still punching starts from its rest scale.
    for (auto it = _punches.begin(); it != _punches.end(); ++it)
        if (it->target.Get() == &t) {
            // The live scale is in mid-swing here. With a rest scale of 1 and a current scale of
            // 1.15, using the live value would leave the object at 1.15 for good. Replacing the
            // old record also keeps one punch at most per transform.
            base = it->base;
            _punches.erase(it);
            break;
        }
    _punches.push_back({&t, base, f.punch * k, f.duration, std::max(0, f.vibrato), 0.f});
}

void FeedbackPlayer::Update() {
    // Motion reduced while punching: settle at once.
    if (Motion::Reduced() && !_punches.empty()) StopFeedbacks();
    float dt = Time::DeltaTime();
    for (Punch& p : _punches) {
        Transform* t = p.target.Get();
        if (!t) continue;
        p.elapsed += dt;
        // Capped at 1, where the fade factor reaches zero. With vibrato 1 the sine runs through
        // three half-waves: at u = 1/6 it peaks at 1, the fade is 5/6, and a punch of 0.2 on a
        // scale of 1 gives about 1.167.
        float u = std::min(1.f, p.elapsed / p.duration);
        // Out, back and `vibrato` smaller swings, fading to the rest scale.
        float swing = std::sin(Mathf::PI * static_cast<float>(1 + 2 * p.vibrato) * u) * (1.f - u);
        t->SetLocalScale(p.base + p.base * p.amount * swing);
    }
    // Targets that have gone are dropped first, so the last test can write the rest scale through
    // the reference without checking it again.
    std::erase_if(_punches, [](const Punch& p) {
        if (!p.target) return true;
        if (p.elapsed < p.duration) return false;
        p.target->SetLocalScale(p.base);
        return true;
    });
}

void FeedbackPlayer::StopFeedbacks() {
    for (Punch& p : _punches)
        if (Transform* t = p.target.Get()) t->SetLocalScale(p.base);
    _punches.clear();
}

void FeedbackPlayer::OnDisable() { StopFeedbacks(); }

} // namespace engine
