#pragma once
// Base of the collision shapes. A collider belongs to the nearest rigid body
// on its object or above it; with none it is static level geometry. A
// trigger senses overlaps (OnTriggerEnter/Exit on both objects) and pushes
// nothing. Disabling a collider ends its trigger contacts at once (exits are
// delivered) and takes it out of every query.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;

class Collider : public Component {
    ENGINE_TYPE(Collider)

public:
    ~Collider() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return _enabled; }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // The body this collider moves with; null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the shape (empty at the object's position while
    // the collider is out of the world).
    Bounds GetBounds() const;

    static void Reflect(Reflector& r);

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // A new shape for the collider at world scale `scale` (absolute values),
    // centred on the collider's centre.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // The shape's centre in the object's local space.
    virtual Vector3 LocalCenter() const { return Vector3(0.f); }
    // Volume at scale 1, weighting the centre of mass of compound bodies.
    virtual float Volume() const { return 1.f; }
    // Shape parameters changed: rebuilt before the next step or query.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    bool _enabled = true;
    bool _isTrigger = false;

    // Physics world state.
    bool _registered = false;
    bool _dirty = false;
    size_t _index = SIZE_MAX;
    Rigidbody* _attached = nullptr;   // nearest registered body above (triggers too)
    Rigidbody* _owner = nullptr;      // body whose shape includes this one (solid only)
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object; // static geometry and triggers
    uint64_t _version = 0;
    Vector3 _scale{1.f};
    int _layer = -1;
    float _stillTime = 0.f; // triggers: seconds since it last moved
};

} // namespace engine
