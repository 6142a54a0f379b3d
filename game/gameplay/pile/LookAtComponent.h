#pragma once
// Turns its object relative to a target: forward along the target's forward
// axis, up away from a point in the target's frame (the pile's axis), then an
// extra rotation.
//
// Template fields: "_target", "_offset", "_offsetRotation" (Euler degrees).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class LookAtComponent : public engine::Behaviour {
    ENGINE_TYPE(LookAtComponent)

public:
    static void Reflect(engine::Reflector& r);

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = engine::Ref<engine::Transform>(target); }
    const engine::Vector3& Offset() const { return _offset; }
    void SetOffset(const engine::Vector3& offset) { _offset = offset; }
    const engine::Quaternion& OffsetRotation() const { return _offsetRotation; }
    void SetOffsetRotation(const engine::Quaternion& q) { _offsetRotation = q; }

    void Apply();
    void Update() override { Apply(); }

private:
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _offset{0.f};
    engine::Quaternion _offsetRotation{1.f, 0.f, 0.f, 0.f};
};

} // namespace game
