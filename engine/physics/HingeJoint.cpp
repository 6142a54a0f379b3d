/*
 * Makes a hinge about the joint's axis with optional limits, kept in degrees and converted at the
 * calls to Bullet. SetLimits writes straight into a live constraint, so no rebuild is needed; with
 * none, CreateConstraint applies the stored values later.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(HingeJoint, Joint)

void HingeJoint::Reflect(Reflector& r) {
    r.Field("useLimits", &HingeJoint::_useLimits)
        .Field("minLimit", &HingeJoint::_minLimit)
        .Field("maxLimit", &HingeJoint::_maxLimit);
}

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
    _useLimits = use;
    // Sorted because Bullet reads low above high as no limit: (45, -45) is stored as -45 to 45.
    _minLimit = std::min(minDegrees, maxDegrees);
    _maxLimit = std::max(minDegrees, maxDegrees);
    if (auto* h = static_cast<btHingeConstraint*>(Constraint())) {
        if (_useLimits) h->setLimit(_minLimit * Mathf::Deg2Rad, _maxLimit * Mathf::Deg2Rad);
        else h->setLimit(1.f, -1.f); // low above high: free
    }
}

float HingeJoint::Angle() const {
    // IsLinked also flushes a pending rebuild, so the constraint read next is current and not
    // null.
    if (!IsLinked()) return 0.f;
    return static_cast<btHingeConstraint*>(Constraint())->getHingeAngle() * Mathf::Rad2Deg;
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody& b,
                                                                const btTransform& frameB) const {
    // Bullet's hinge turns about the frames' Z axis; ours is their X axis.
    btTransform toZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
    // The third column of toZ is (1, 0, 0), so the new Z is the old X. Multiplying on the right
    // turns each frame in place and leaves its origin at the anchor.
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA * toZ, frameB * toZ);
    if (_useLimits) hinge->setLimit(_minLimit * Mathf::Deg2Rad, _maxLimit * Mathf::Deg2Rad);
    return hinge;
}

} // namespace engine
