#pragma once
// Turns about one axis through the anchor (swinging obstacles, doors).
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint final : public Joint {
    ENGINE_TYPE(HingeJoint)

public:
    bool UseLimits() const { return _useLimits; }
    // Degrees from the rest pose.
    void SetLimits(bool use, float minDegrees, float maxDegrees);
    float MinLimit() const { return _minLimit; }
    float MaxLimit() const { return _maxLimit; }
    // Current angle from the rest pose, degrees (0 while not linked).
    float Angle() const;

    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody& b,
                                                        const btTransform& frameB) const override;

private:
    bool _useLimits = false;
    float _minLimit = -90.f;
    float _maxLimit = 90.f;
};

} // namespace engine
