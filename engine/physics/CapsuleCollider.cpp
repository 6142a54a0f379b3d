/*
 * Builds a Bullet capsule along the chosen axis from radius, full height and scale. Setters store
 * a value, made non-negative for radius and height, and then call MarkShapeDirty.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(CapsuleCollider, Collider)

void CapsuleCollider::Reflect(Reflector& r) {
    r.Field("center", &CapsuleCollider::_center)
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    _center = c;
    MarkShapeDirty();
}
void CapsuleCollider::SetRadius(float r) {
    _radius = std::fabs(r);
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float h) {
    _height = std::fabs(h);
    MarkShapeDirty();
}
void CapsuleCollider::SetDirection(Axis a) {
    _direction = a;
    MarkShapeDirty();
}

float CapsuleCollider::Volume() const {
    // The two caps form one sphere and take 2r of the height: radius 0.5 and height 2 leave a
    // cylinder of 1, about 1.31 in all. A height below 2r counts as the sphere alone.
    float r = _radius, cyl = std::max(_height - 2.f * r, 0.f);
    return Mathf::PI * r * r * cyl + 4.f / 3.f * Mathf::PI * r * r * r;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    int axis = static_cast<int>(_direction);
    // A direction outside the enum is treated as Y, which also keeps the scale index in range.
    if (axis < 0 || axis > 2) axis = 1;
    float along = scale[axis];
    // A capsule's section stays round, so the larger crosswise scale wins. With the default fields
    // and scale (1, 2, 3), radius is 1.5 and the cylinder is 4 - 3 = 1.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = std::max(std::fabs(_radius) * across, 1e-4f);
    // A capsule shorter than its two caps is a sphere.
    float cylinder = std::max(std::fabs(_height) * along - 2.f * radius, 0.f);
    switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

} // namespace engine
