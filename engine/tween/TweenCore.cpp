/*
 * Turns time into progress for one tween. Advance uses up the delay and passes the rest to Goto,
 * which works out the loop and the position in it, hands them to the subclass's ApplyProgress and
 * then raises callbacks. Rewind resets the counters, while Kill and Drop end the tween for good.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

namespace engine {

float TweenCore::Eased(float t) const {
    if (curve) return curve->Evaluate(t);
    return Easing::Evaluate(ease, t, overshoot, amplitude, period);
}

void TweenCore::Goto(double e, bool callbacks) {
    if (killed) return;
    if (!started) {
        started = true;
        Startup();
        if (callbacks && onStart) onStart();
        if (killed) return;
    }
    if (e < 0.0) e = 0.0;
    const double full = FullDuration();
    const bool end = loops >= 0 && e >= full;
    int loopIndex = 0;
    double pos = duration;
    if (end) {
        e = full;
        // The end belongs to the last loop, not to one after it: with 2 yoyo loops the index is 1,
        // which runs backward and so finishes at position 0.
        loopIndex = loops > 0 ? loops - 1 : 0;
    } else if (duration > 0.f) {
        // With duration 2, time 2.5 is loop 1 at 0.5; on a yoyo tween that is mirrored to 1.5, so
        // t is 0.75.
        double loopsDone = std::floor(e / duration);
        loopIndex = static_cast<int>(loopsDone);
        pos = e - loopsDone * duration;
    }
    const bool backward = loopType == LoopType::Yoyo && (loopIndex & 1);
    const int prevLoops = completedLoops;
    const bool wasComplete = complete;
    completedLoops = end ? loops : loopIndex;
    elapsed = e;
    complete = end;
    if (backward) pos = duration - pos;
    float t = duration > 0.f ? static_cast<float>(pos / duration) : 1.f;
    ApplyProgress(t, pos, loopIndex, callbacks);
    if (!callbacks || killed) return;
    if (onUpdate) onUpdate();
    if (completedLoops > prevLoops && onStepComplete && !killed) onStepComplete();
    if (end && !wasComplete && onComplete && !killed) onComplete();
}

bool TweenCore::Advance(float scaledDt, float unscaledDt) {
    float d = (ignoreTimeScale ? unscaledDt : scaledDt) * timeScale;
    if (delayElapsed < delay) {
        delayElapsed += d;
        if (delayElapsed < delay) return false;
        // Time left over counts: a delay of 0.5 that stands at 0.48 and gets a step of 0.05 moves
        // the tween by 0.03.
        d = delayElapsed - delay;
        delayElapsed = delay;
    }
    Goto(elapsed + d, true);
    return true;
}

void TweenCore::Rewind(bool includeDelay) {
    if (killed) return;
    delayElapsed = includeDelay ? 0.f : delay;
    completedLoops = 0;
    complete = false;
    elapsed = 0.0;
    if (!started) return;
    // A sequence puts its children back itself, last first, so the earliest
    // start values are the ones left in place.
    if (_isSequence) OnRewind();
    else ApplyProgress(0.f, 0.0, 0, false);
}

void TweenCore::Kill() {
    if (killed) return;
    killed = true;
    // Moved out so that it runs after OnKilled; a sequence's children therefore raise their onKill
    // first.
    Callback k = std::move(onKill);
    OnKilled(false);
    if (k) k();
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

void TweenCore::Drop() {
    killed = true;
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    OnKilled(true);
}

} // namespace engine
