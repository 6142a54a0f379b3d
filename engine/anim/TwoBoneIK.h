#pragma once
// Analytic two-bone chain solver (shoulder–elbow–hand, hip–knee–foot). The
// upper bone turns so the elbow lies in the plane of the shoulder, the target
// and the bend hint; the lower bone turns so the hand lands on the target.
// A target beyond reach gets the chain straightened toward it; one closer than
// the bones allow gets the chain folded as far as it goes.
#include "engine/math/Math.h"

namespace engine {

class Transform;

class TwoBoneIK {
public:
    struct Result {
        Quaternion upperRotation; // world rotations to give the bones
        Quaternion lowerRotation;
        Vector3 elbow;            // where the middle joint ends up
        Vector3 end;              // where the end of the chain ends up
        bool reached = false;     // end within 1 mm of the target
    };

    // Pure form: joint positions and current world rotations in, new world
    // rotations out. `hint` is a point the middle joint bends toward.
    static Result Solve(const Vector3& root, const Vector3& mid, const Vector3& end, const Quaternion& upperRotation,
                        const Quaternion& lowerRotation, const Vector3& target, const Vector3& hint);

    // Moves `upper` and `lower` (ancestors of `end`, in that order) toward the
    // solution by `weight` (0 leaves them, 1 applies it fully).
    static bool Apply(Transform& upper, Transform& lower, const Transform& end, const Vector3& target,
                      const Vector3& hint, float weight);
};

} // namespace engine
