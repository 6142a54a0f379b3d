#pragma once
// Holds two bodies (or a body and the world) in their rest pose.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint final : public Joint {
    ENGINE_TYPE(FixedJoint)

public:
    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody& b,
                                                        const btTransform& frameB) const override;
};

} // namespace engine
