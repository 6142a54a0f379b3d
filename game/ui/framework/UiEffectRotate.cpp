/*
 * Starts an endlessly looping sequence of a pause and one full turn, which runs until OnDestroy
 * kills it.
 */
#include "game/ui/framework/UiEffectRotate.h"

#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_COMPONENT(UiEffectRotate, engine::Behaviour)

void UiEffectRotate::Reflect(engine::Reflector& r) {
    r.Field("loopTime", &UiEffectRotate::loopTime)
        .Field("loopDelay", &UiEffectRotate::loopDelay)
        .Field("easing", &UiEffectRotate::easing);
}

void UiEffectRotate::Start() {
    _sequence = engine::Tweens::NewSequence();
    _sequence.AppendInterval(loopDelay);
    // 360 degrees is the same orientation as 0, so a turn by the shortest way would not move at
    // all.
    _sequence.Append(engine::Tweens::LocalRotate(GetTransform(), {0.f, 0.f, 360.f}, loopTime, engine::RotateMode::FastBeyond360)
                         .SetRelative());
    _sequence.SetEase(easing).SetLoops(-1);
    _sequence.Play();
}

} // namespace game
