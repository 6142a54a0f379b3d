#pragma once
// An endless turn of a UI element about its forward axis, with a pause before each.
#include "engine/core/Behaviour.h"
#include "engine/math/Easing.h"
#include "engine/tween/Sequence.h"

namespace game {

class UiEffectRotate : public engine::Behaviour {
    ENGINE_TYPE(UiEffectRotate)
public:
    static void Reflect(engine::Reflector& r);

    float loopTime = 2.f;
    float loopDelay = 0.f;
    engine::Ease easing = engine::Ease::Linear;

protected:
    void Start() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    engine::Sequence _sequence;
};

} // namespace game
