#pragma once
// An endless pulse of a UI element: a pause, a swell to scaleSize and back.
#include "engine/core/Behaviour.h"
#include "engine/math/Easing.h"
#include "engine/tween/Sequence.h"

namespace game {

class UiEffectPulse : public engine::Behaviour {
    ENGINE_TYPE(UiEffectPulse)
public:
    static void Reflect(engine::Reflector& r);

    float scaleSize = 1.1f;
    float scaleTime = 1.f;
    float scaleDelay = 0.5f;
    engine::Ease easing = engine::Ease::Linear;

protected:
    void Start() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    engine::Sequence _sequence;
};

} // namespace game
