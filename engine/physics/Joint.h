#pragma once
// Links the rigid body on this object to another body (or to the world when
// none is set). The anchor and axis are in this object's local space; the
// link's rest pose is the relative pose the bodies had when it was first
// made, and stays so while the bodies switch between kinematic and dynamic.
// Linked bodies do not collide with each other unless enableCollision is set.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class Rigidbody;

class Joint : public Component {
    ENGINE_TYPE(Joint)

public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& a);
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& a);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool e);
    // True while the link acts in the world.
    bool IsLinked() const;

    static void Reflect(Reflector& r);

protected:
    Joint();
    void OnEnable() override;
    void OnDisable() override;
    // Frames are in each body's centre-of-mass space; their X axis is the
    // joint's axis, their Y axis the secondary axis.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody& b,
                                                                const btTransform& frameB) const = 0;
    virtual Vector3 SecondaryAxis() const { return Vec3::up; }
    // Settings changed: the link is remade before the next step.
    void MarkDirty();
    btTypedConstraint* Constraint() const { return _constraint.get(); }

private:
    friend class PhysicsWorld;
    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor{0.f};
    Vector3 _axis{1.f, 0.f, 0.f};
    bool _enableCollision = false;

    // Physics world state.
    bool _registered = false;
    bool _dirty = false;
    size_t _index = SIZE_MAX;
    std::unique_ptr<btTypedConstraint> _constraint;
    // Rest frames relative to each body's object (position, rotation), fixed
    // on the first link.
    bool _hasFrames = false;
    Vector3 _framePosA{0.f}, _framePosB{0.f};
    Quaternion _frameRotA{1, 0, 0, 0}, _frameRotB{1, 0, 0, 0};
};

} // namespace engine
