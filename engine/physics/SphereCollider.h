/*
 * Describes a sphere by a local centre and a radius, which the collider base gets at through the
 * protected overrides.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_TYPE(SphereCollider)

public:
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    void SetRadius(float r);

    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return _center; }
    // Takes the radius without scale: 0.5 gives about 0.52.
    float Volume() const override { return 4.f / 3.f * Mathf::PI * _radius * _radius * _radius; }

private:
    Vector3 _center{0.f};
    float _radius = 0.5f;
};

} // namespace engine
