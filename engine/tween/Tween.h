#pragma once
// A handle to a running tween. Handles are cheap to copy; the scheduler keeps
// the tween alive while it runs, so dropping a handle does not stop it. An
// empty handle, or one whose tween was killed, ignores every call.
//
//   Tween t = Tweens::Move(transform, target, 0.5f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//   t.Kill();
//
// Time: a tween counts game time (time scale applied) from the frame in which
// it was made, so it takes its first step in the next frame; SetIgnoreTimeScale
// makes it count real time. A finished tween is killed unless SetAutoKill(false),
// in which case it stays, at its end, for Restart, Rewind or Goto.
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/TweenCore.h"

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // For back eases how far they swing past the ends; for elastic ones the
    // amplitude (at least 1), with the period.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
    // A curve over 0..1 shapes the progress instead of an ease.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    // Ties the tween to an object: found by Kill(target) and friends, and
    // killed when the object is destroyed. Value tweens on a Transform are tied
    // to it already.
    template <class T> Tween& SetTarget(const T* target) {
        if (_core && target) {
            _core->targetKey = detail::TweenKey(target);
            if (const Object* o = detail::TweenLife(target)) {
                _core->targetLife = Ref<Object>(const_cast<Object*>(o));
                _core->hasTargetLife = true;
            }
        }
        return *this;
    }
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& SetTimeScale(float scale);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // After each loop (and the last).
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // When it is killed, by a call, by finishing with auto-kill, or with its target.
    Tween& OnKill(std::function<void()> fn);

    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (values applied) and playing; the delay runs again unless told not to.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // Straight to the end, raising OnComplete; endless tweens are left as they are.
    void Complete();
    void Kill(bool complete = false);
    // To a time past the delay (loops included).
    void Goto(float seconds, bool andPlay = false);

    bool IsValid() const { return static_cast<bool>(_core); }
    bool IsActive() const { return _core && !_core->killed; }
    bool IsPlaying() const { return IsActive() && _core->playing && !_core->complete; }
    bool IsComplete() const { return _core && _core->complete; }
    float Elapsed() const { return _core ? static_cast<float>(_core->elapsed) : 0.f; }
    float Duration() const { return _core ? _core->duration : 0.f; }
    int CompletedLoops() const { return _core ? _core->completedLoops : 0; }
    const std::shared_ptr<TweenCore>& Core() const { return _core; }
    bool operator==(const Tween& o) const { return _core == o._core; }

protected:
    std::shared_ptr<TweenCore> _core;
};

} // namespace engine
