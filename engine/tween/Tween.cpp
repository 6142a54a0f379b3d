/*
 * Implements the tween handle as checks and writes on the shared TweenCore. Setters store values
 * that the core reads when it steps, and those that would reshape a timeline already under way are
 * ignored once the tween has started. Playback calls need a live tween, and the ones that move or
 * end it go through the core's Goto, Rewind or Kill.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Time.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (_core) {
        _core->ease = ease == Ease::Unset ? Ease::Linear : ease;
        // Eased prefers the curve over the ease, so an old curve has to go for the new ease to
        // count.
        _core->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    SetEase(ease);
    if (_core) {
        bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
        if (elastic) _core->amplitude = overshootOrAmplitude;
        else _core->overshoot = overshootOrAmplitude;
        _core->period = period;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (_core) _core->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core && !_core->started) {
        // Negative counts become -1 (endless) and 0 becomes 1, so a zero count is not stored here.
        _core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core && !_core->started) _core->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (_core) _core->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (_core) _core->id = std::move(id);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (_core) _core->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (_core) _core->timeScale = scale < 0.f ? 0.f : scale;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Only before the start, because the start values are captured then.
    if (_core && !_core->started) _core->SetRelative(relative);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (IsActive()) _core->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (IsActive()) _core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (IsActive()) _core->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (IsActive()) _core->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (IsActive()) _core->onKill = std::move(fn);
    return *this;
}

void Tween::Play() {
    if (!IsActive() || _core->playing) return;
    _core->playing = true;
    // Skips this frame's step, so time from before the call is not counted.
    _core->heldFrame = Time::FrameCount();
}

void Tween::Pause() {
    if (IsActive()) _core->playing = false;
}

void Tween::TogglePause() {
    if (!IsActive()) return;
    if (_core->playing) Pause();
    else Play();
}

void Tween::Restart(bool includeDelay) {
    if (!IsActive()) return;
    _core->Rewind(includeDelay);
    _core->playing = true;
    _core->heldFrame = Time::FrameCount();
}

void Tween::Rewind(bool includeDelay) {
    if (!IsActive()) return;
    _core->Rewind(includeDelay);
    _core->playing = false;
}

void Tween::Complete() {
    if (!IsActive() || _core->complete || _core->loops < 0) return;
    std::shared_ptr<TweenCore> keep = _core; // callbacks may drop the last handle
    keep->delayElapsed = keep->delay;
    keep->Goto(keep->FullDuration(), true);
    // A callback may have restarted the tween, so `complete` is read again. A nested tween is left
    // alive because its sequence still drives it.
    if (keep->complete && keep->autoKill && !keep->parent) keep->Kill();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    std::shared_ptr<TweenCore> keep = _core;
    if (complete) Complete();
    // Does nothing if Complete has already killed the tween through auto-kill. An endless tween,
    // which Complete leaves alone, ends here.
    keep->Kill();
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!IsActive()) return;
    std::shared_ptr<TweenCore> keep = _core;
    keep->delayElapsed = keep->delay;
    // Going back starts over from 0 and then runs forward without callbacks: from 1.5 to 0.5 the
    // tween rewinds, then moves to 0.5.
    if (seconds < keep->elapsed) keep->Rewind(false);
    keep->Goto(seconds, false);
    if (andPlay) Play();
    else keep->playing = false;
}

} // namespace engine
