/*
 * Builds a cone-twist constraint from three angles kept in degrees. The setters only store values
 * and mark the joint dirty, so a change reaches the simulation when the physics world makes the
 * constraint anew. New limits keep the captured rest frames, while a new swing axis goes through
 * Joint::MarkDirty and discards them.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(CharacterJoint, Joint)

void CharacterJoint::Reflect(Reflector& r) {
    r.Field("swingAxis", &CharacterJoint::_swingAxis)
        .Field("twistLimit", &CharacterJoint::_twistLimit)
        .Field("swing1Limit", &CharacterJoint::_swing1Limit)
        .Field("swing2Limit", &CharacterJoint::_swing2Limit);
}

void CharacterJoint::SetLimits(float twist, float swing1, float swing2) {
    // Each limit spans both sides of the rest pose, so the sign carries nothing: -30 is stored as
    // 30.
    _twistLimit = std::fabs(twist);
    _swing1Limit = std::fabs(swing1);
    _swing2Limit = std::fabs(swing2);
    PhysicsWorld::Instance().MarkDirty(*this);
}

void CharacterJoint::SetSwingAxis(const Vector3& a) {
    _swingAxis = a;
    MarkDirty();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                                    btRigidBody& b, const btTransform& frameB) const {
    // Twist about the frames' X axis; swing 1 about Z, swing 2 about Y.
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    // Bullet takes the two swings first and the twist last, in radians: a swing of 40 degrees goes
    // in as about 0.698.
    cone->setLimit(_swing1Limit * Mathf::Deg2Rad, _swing2Limit * Mathf::Deg2Rad, _twistLimit * Mathf::Deg2Rad);
    // A little damping lets a limp body come to rest.
    cone->setDamping(0.05f);
    return cone;
}

} // namespace engine
