#pragma once
// The running state of one tween or sequence, shared by its handles and the
// scheduler. Time inside a tween is "elapsed": seconds since its delay ended,
// across loops. Goto moves there directly, applying the value and raising
// the callbacks passed on the way; sequences position their children with it.
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Easing.h"

namespace engine {

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every second loop runs backwards
    Incremental, // each loop continues from where the previous ended (value tweens)
};

class TweenCore {
public:
    using Callback = std::function<void()>;
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.f;
    float delay = 0.f;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    std::shared_ptr<const AnimationCurve> curve; // replaces `ease` when set
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    float amplitude = 1.f;
    float period = 0.f;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    float timeScale = 1.f;
    std::string id;
    // What the tween animates: Kill/Pause/... by target find it by this key,
    // and when the target is an engine object the tween dies with it.
    const void* targetKey = nullptr;
    Ref<Object> targetLife;
    bool hasTargetLife = false;

    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    bool playing = true;
    bool complete = false;
    bool started = false;
    float delayElapsed = 0.f;
    double elapsed = 0.0;
    int completedLoops = 0;
    TweenCore* parent = nullptr; // the sequence it is nested in
    int heldFrame = -1;          // frame in which it was created, restarted or played: no advance then

    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
    }
    bool TargetGone() const { return hasTargetLife && !targetLife; }
    bool IsSequence() const { return _isSequence; }

    // Moves to `e` seconds past the delay; callbacks are raised only when asked.
    void Goto(double e, bool callbacks);
    // Advances by a frame's time (delay first); true when it moved.
    bool Advance(float scaledDt, float unscaledDt);
    void Rewind(bool includeDelay);
    // Marks it dead (once), raises onKill and drops every callback.
    void Kill();
    // Silent end (shutdown): no callbacks.
    void Drop();

    virtual void SetRelative(bool) {}
    float Eased(float t) const;

protected:
    // Called once, before the first value is applied: capture start values.
    virtual void Startup() {}
    // `t` is the progress 0..1 within the loop, already reversed on yoyo
    // backward loops, and `position` the same in seconds; `loopIndex` counts
    // loops from 0.
    virtual void ApplyProgress(float t, double position, int loopIndex, bool callbacks) = 0;
    virtual void OnRewind() {}
    virtual void OnKilled(bool /*silent*/) {}
    bool _isSequence = false;
};

namespace detail {
// The key tweens of `p` are found by: the most-derived address for
// polymorphic types, so any base pointer finds the same tweens.
template <class T>
const void* TweenKey(const T* p) {
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(p);
    else return static_cast<const void*>(p);
}
template <class T>
const Object* TweenLife(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(p);
    else if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const Object*>(p);
    else return nullptr;
}
} // namespace detail

} // namespace engine
