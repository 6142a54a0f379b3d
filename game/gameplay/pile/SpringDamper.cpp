/*
 * Moves the object toward a point fixed in the target's frame by blending two answers for the same
 * frame: a damped spring, which can overshoot, and a capped straight approach, which cannot.
 */
#include "game/gameplay/pile/SpringDamper.h"

#include "engine/core/Reflection.h"

#include "engine/core/Time.h"

namespace game {

void SpringDamper::Reflect(engine::Reflector& r) {
    r.Field("_target", &SpringDamper::_target)
        .Field("_offset", &SpringDamper::_offset)
        .Field("_strength", &SpringDamper::_strength)
        .Field("_stableStrength", &SpringDamper::_stableStrength)
        .Field("_damper", &SpringDamper::_damper)
        .Field("_stabilize", &SpringDamper::_stabilize);
}
ENGINE_COMPONENT(SpringDamper, engine::Behaviour)

void SpringDamper::Update() { Step(engine::Time::DeltaTime()); }

void SpringDamper::Step(float dt) {
    if (!_target) return;
    engine::Transform& self = GetTransform();
    engine::Vector3 goal = _target->Position() + _target->Rotation() * _offset;
    if (_strength < 0.f) {
        self.SetPosition(goal);
        return;
    }
    engine::Vector3 position = self.Position();
    // Velocity changes first and the position then uses the new value. From rest, one unit from
    // the goal, with the default settings and dt 0.02: velocity 0.2, spring move 0.004, steady
    // move 0.2, blended move 0.102.
    _velocity += dt * (_strength * (goal - position) - _damper * _velocity);
    engine::Vector3 springPosition = position + _velocity * dt;
    engine::Vector3 steadyPosition = engine::Vec3::MoveTowards(position, goal, _stableStrength * dt);
    self.SetPosition(springPosition + (steadyPosition - springPosition) * engine::Mathf::Clamp01(_stabilize));
}

} // namespace game
