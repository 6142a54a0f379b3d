#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {
constexpr float MIN_LENGTH = 1e-5f;

// Any unit vector perpendicular to `v`.
Vector3 Perpendicular(const Vector3& v) {
    Vector3 a = std::fabs(v.y) < 0.9f ? Vec3::up : Vec3::right;
    return Vec3::Normalized(glm::cross(v, a));
}
} // namespace

TwoBoneIK::Result TwoBoneIK::Solve(const Vector3& root, const Vector3& mid, const Vector3& end,
                                   const Quaternion& upperRotation, const Quaternion& lowerRotation,
                                   const Vector3& target, const Vector3& hint) {
    Result r{upperRotation, lowerRotation, mid, end, false};
    float a = Vec3::Distance(root, mid);
    float b = Vec3::Distance(mid, end);
    if (a < MIN_LENGTH || b < MIN_LENGTH) return r;

    Vector3 toTarget = target - root;
    float dist = glm::length(toTarget);
    Vector3 dir = dist > MIN_LENGTH ? toTarget / dist : Vec3::Normalized(end - root);
    if (glm::length(dir) < 0.5f) dir = Vec3::Normalized(mid - root);
    // Reach limits: straight at a + b, folded at |a - b|.
    float reach = std::clamp(dist, std::fabs(a - b) + MIN_LENGTH, a + b - MIN_LENGTH);

    // Bend plane: the hint, else the current elbow, else any side.
    Vector3 pole = Vec3::ProjectOnPlane(hint - root, dir);
    if (glm::length(pole) < MIN_LENGTH) pole = Vec3::ProjectOnPlane(mid - root, dir);
    pole = glm::length(pole) < MIN_LENGTH ? Perpendicular(dir) : Vec3::Normalized(pole);

    float cosA = std::clamp((a * a + reach * reach - b * b) / (2.f * a * reach), -1.f, 1.f);
    float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
    Vector3 elbow = root + dir * (cosA * a) + pole * (sinA * a);
    Vector3 goal = root + dir * reach;

    Quaternion swingUpper = Quat::FromToRotation(mid - root, elbow - root);
    r.upperRotation = glm::normalize(swingUpper * upperRotation);
    // The lower bone rides along with the upper one, then turns on its own.
    Vector3 movedEnd = elbow + swingUpper * (end - mid);
    Quaternion swingLower = Quat::FromToRotation(movedEnd - elbow, goal - elbow);
    r.lowerRotation = glm::normalize(swingLower * swingUpper * lowerRotation);
    r.elbow = elbow;
    r.end = goal;
    r.reached = Vec3::Distance(goal, target) <= 1e-3f;
    return r;
}

bool TwoBoneIK::Apply(Transform& upper, Transform& lower, const Transform& end, const Vector3& target,
                      const Vector3& hint, float weight) {
    weight = std::clamp(weight, 0.f, 1.f);
    if (weight <= 0.f) return false;
    Quaternion ur = upper.Rotation(), lr = lower.Rotation();
    Result r = Solve(upper.Position(), lower.Position(), end.Position(), ur, lr, target, hint);
    upper.SetRotation(weight >= 1.f ? r.upperRotation : Quat::Slerp(ur, r.upperRotation, weight));
    // The lower bone's rotation was solved relative to the solved upper one;
    // blend it in the upper bone's frame so partial weights stay jointed.
    Quaternion lowerLocalSolved = Quat::Inverse(r.upperRotation) * r.lowerRotation;
    Quaternion lowerLocalNow = Quat::Inverse(ur) * lr;
    Quaternion lowerLocal = weight >= 1.f ? lowerLocalSolved : Quat::Slerp(lowerLocalNow, lowerLocalSolved, weight);
    lower.SetRotation(upper.Rotation() * lowerLocal);
    return r.reached;
}

} // namespace engine
