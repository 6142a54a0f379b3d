#pragma once
// A coin that spins, optionally hops onto the ground, waits, then flies to
// the coins counter (or to the player) and vanishes there.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"

namespace game {

class LootCoin : public engine::Behaviour {
    ENGINE_TYPE(LootCoin)
public:
    enum class MoveTarget { Player = 0, Counter = 1 };
    static void Reflect(engine::Reflector& r);

    void Init(MoveTarget target, bool doJump, bool onGround, float delay, bool autoMove);
    // Starts the prepared flight unless it runs already.
    void Move();
    void SetRotateSpeed(float value) { rotateDuration = value; }
    bool IsFlying() const { return _flying; }

    engine::Ref<engine::Transform> design;
    float rotateDuration = 1.f;
    float jumpDuration = 1.f;
    float waitDuration = 1.f;
    float counterMoveDuration = 1.f;
    engine::Ref<engine::GameObject> destroyFx;

protected:
    void OnDestroy() override;

private:
    engine::Tween BuildFlight(MoveTarget target, bool onGround);
    void StepToCounter(float t);
    void Arrive();

    engine::Vector3 _startPos{0.f};
    engine::Sequence _prepare;
    engine::Sequence _move;
    engine::Tween _spin;
    bool _flying = false;
    bool _held = false;
};

} // namespace game
