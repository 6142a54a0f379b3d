#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledSeconds) {
    if (unscaledSeconds < 0.f) unscaledSeconds = 0.f;
    // A long stall (debugger, suspended process) must not fast-forward the game.
    if (unscaledSeconds > 0.333f) unscaledSeconds = 0.333f;
    _unscaledDeltaTime = unscaledSeconds;
    _deltaTime = unscaledSeconds * _timeScale;
    _unscaledTime += unscaledSeconds;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0.f;
    _time = _unscaledTime = 0.0;
    _timeScale = 1.f;
    _frameCount = 0;
    _fixedDeltaTime = 0.02f;
    _inFixedStep = false;
}

} // namespace engine
