/*
 * Locks the two joint frames together with Bullet's fixed constraint. It has no settings of its
 * own, so Reflect adds no fields and the anchor and connected body come from Joint.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(FixedJoint, Joint)

void FixedJoint::Reflect(Reflector&) {}

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody& b,
                                                                const btTransform& frameB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

} // namespace engine
