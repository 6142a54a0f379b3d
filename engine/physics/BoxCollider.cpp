/*
 * Builds a Bullet box from the centre and size fields; the setters store a value and then call
 * MarkShapeDirty.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider, Collider)

void BoxCollider::Reflect(Reflector& r) { r.Field("center", &BoxCollider::_center).Field("size", &BoxCollider::_size); }

void BoxCollider::SetCenter(const Vector3& c) {
    _center = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
    _size = glm::abs(s);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    // Bullet takes half sizes: size 1 at scale 2 gives 1. The abs repeats SetSize's because
    // Reflect registers the field itself, and the floor keeps a flat box from having zero
    // thickness.
    Vector3 half = glm::max(glm::abs(_size) * scale * 0.5f, Vector3(1e-4f));
    return std::make_unique<btBoxShape>(ToBt(half));
}

} // namespace engine
