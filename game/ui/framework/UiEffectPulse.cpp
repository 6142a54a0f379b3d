/*
 * Builds one endlessly looping tween sequence at the start, which then runs by itself until
 * OnDestroy kills it.
 */
#include "game/ui/framework/UiEffectPulse.h"

#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_COMPONENT(UiEffectPulse, engine::Behaviour)

void UiEffectPulse::Reflect(engine::Reflector& r) {
    r.Field("scaleSize", &UiEffectPulse::scaleSize)
        .Field("scaleTime", &UiEffectPulse::scaleTime)
        .Field("scaleDelay", &UiEffectPulse::scaleDelay)
        .Field("easing", &UiEffectPulse::easing);
}

void UiEffectPulse::Start() {
    _sequence = engine::Tweens::NewSequence();
    _sequence.AppendInterval(scaleDelay);
    // With the defaults, 0.5 s of pause, 0.5 s up to 1.1 and 0.5 s back to 1 make a pulse of 1.5
    // s.
    _sequence.Append(engine::Tweens::Scale(GetTransform(), scaleSize, scaleTime / 2.f));
    _sequence.Append(engine::Tweens::Scale(GetTransform(), 1.f, scaleTime / 2.f));
    _sequence.SetEase(easing).SetLoops(-1).SetAutoKill(false);
    _sequence.Play();
}

} // namespace game
