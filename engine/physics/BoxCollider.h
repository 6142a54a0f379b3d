/*
 * A box-shaped Collider that supplies its shape, centre and volume through overrides, with edits
 * going through setters so the shape can be marked as changed.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_TYPE(BoxCollider)

public:
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& s);

    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return _center; }
    // Uses the unscaled size, unlike CreateShape, which is given the scale.
    float Volume() const override { return _size.x * _size.y * _size.z; }

private:
    Vector3 _center{0.f};
    Vector3 _size{1.f};
};

} // namespace engine
