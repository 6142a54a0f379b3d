#pragma once
// A ball joint with a cone limit for swings and a limit for the twist about
// the axis: the limbs of a ragdoll.
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
    ENGINE_TYPE(CharacterJoint)

public:
    // Degrees either side of the rest pose.
    float TwistLimit() const { return _twistLimit; }
    float Swing1Limit() const { return _swing1Limit; }
    float Swing2Limit() const { return _swing2Limit; }
    void SetLimits(float twist, float swing1, float swing2);
    const Vector3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& a);

    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody& b,
                                                        const btTransform& frameB) const override;
    Vector3 SecondaryAxis() const override { return _swingAxis; }

private:
    Vector3 _swingAxis{0.f, 1.f, 0.f};
    float _twistLimit = 20.f;
    float _swing1Limit = 40.f;
    float _swing2Limit = 40.f;
};

} // namespace engine
