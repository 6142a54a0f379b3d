#pragma once
// Pulls its object toward a point carried by a target: a damped spring
// blended with a steady approach, so low pile places settle and high ones
// sway.
//
// Template fields: "_target", "_offset", "_strength" (negative: snap to the
// goal), "_stableStrength" (units per second), "_damper", "_stabilize" (0
// spring .. 1 steady).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class SpringDamper : public engine::Behaviour {
    ENGINE_TYPE(SpringDamper)

public:
    static void Reflect(engine::Reflector& r);

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = engine::Ref<engine::Transform>(target); }
    const engine::Vector3& Offset() const { return _offset; }
    void SetOffset(const engine::Vector3& offset) { _offset = offset; }
    float Strength() const { return _strength; }
    void SetStrength(float strength) { _strength = strength; }
    float Stabilize() const { return _stabilize; }
    void SetStabilize(float stabilize) { _stabilize = stabilize; }
    const engine::Vector3& Velocity() const { return _velocity; }

    // One step of `dt` seconds (Update does this with the frame time).
    void Step(float dt);
    void Update() override;

private:
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _offset{0.f};
    float _strength = 10.f;
    float _stableStrength = 10.f;
    float _damper = 7.f;
    float _stabilize = 0.5f;
    engine::Vector3 _velocity{0.f};
};

} // namespace game
