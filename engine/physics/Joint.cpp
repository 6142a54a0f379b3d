/*
 * Registers a joint with the physics world while it is enabled and turns changed settings into a
 * deferred rebuild of its constraint. Whether the rest pose survives a change depends on which
 * MarkDirty a setter calls: the joint's own drops the frames, the world's leaves them alone.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_ABSTRACT_COMPONENT(Joint, Component)

void Joint::Reflect(Reflector& r) {
    r.Field("connectedBody", &Joint::_connectedBody)
        .Field("anchor", &Joint::_anchor)
        .Field("axis", &Joint::_axis)
        .Field("enableCollision", &Joint::_enableCollision);
}

Joint::Joint() = default;
Joint::~Joint() { PhysicsWorld::Instance().RemoveJoint(*this); }

void Joint::OnEnable() { PhysicsWorld::Instance().AddJoint(*this); }
void Joint::OnDisable() { PhysicsWorld::Instance().RemoveJoint(*this); }

void Joint::MarkDirty() {
    // With the frames gone, the next link takes the bodies' relative pose at that moment as the
    // rest pose.
    _hasFrames = false;
    PhysicsWorld::Instance().MarkDirty(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = Ref<Rigidbody>(body);
    MarkDirty();
}

void Joint::SetAnchor(const Vector3& a) {
    _anchor = a;
    MarkDirty();
}

void Joint::SetAxis(const Vector3& a) {
    _axis = a;
    MarkDirty();
}

void Joint::SetEnableCollision(bool e) {
    _enableCollision = e;
    // Bypasses Joint::MarkDirty to keep the frames; otherwise toggling this on a bent joint would
    // make the bent pose its rest.
    PhysicsWorld::Instance().MarkDirty(*this);
}

bool Joint::IsLinked() const {
    if (_registered && _dirty) PhysicsWorld::Instance().Flush();
    return _constraint != nullptr;
}

} // namespace engine
