/*
 * A capsule-shaped Collider whose fields stay unscaled; CreateShape applies the scale it is given,
 * while LocalCenter and Volume do not.
 */
#pragma once
// A capsule along one local axis; `height` includes both caps.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_TYPE(CapsuleCollider)

public:
    // The values index the components of the scale vector in CreateShape, so they must stay 0, 1
    // and 2.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    void SetRadius(float r);
    float Height() const { return _height; }
    void SetHeight(float h);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis a);

    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return _center; }
    float Volume() const override;

private:
    Vector3 _center{0.f};
    float _radius = 0.5f;
    // With the default radius of 0.5, this leaves a straight middle part of length 1.
    float _height = 2.f;
    Axis _direction = Axis::Y;
};

} // namespace engine
