/*
 * Turns a radius and a scale into a Bullet sphere; the setters mark the shape dirty after storing
 * a value.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider, Collider)

void SphereCollider::Reflect(Reflector& r) {
    r.Field("center", &SphereCollider::_center).Field("radius", &SphereCollider::_radius);
}

void SphereCollider::SetCenter(const Vector3& c) {
    _center = c;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
    _radius = std::fabs(r);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    // A sphere cannot stretch, so the largest axis counts: scale (1, 3, 2) turns radius 0.5 into
    // 1.5.
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::fabs(_radius) * s, 1e-4f));
}

} // namespace engine
