/*
 * Holds the longer scalar, vector and quaternion helpers. Where a vector is too short to have a
 * direction, they fall back to a straight blend or move, a zero angle or the identity rotation.
 * Cosines are clamped before acos, since rounding can push them just past 1 and give NaN.
 * EulerAngles undoes the exact factor order of Euler, so the two must change together.
 */
#include "engine/math/Math.h"
#include <algorithm>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp. With smoothTime 0.5 and deltaTime 0.1, x is 0.4 and
    // this is 0.670; going from 0 to 10 at rest, the first step then outputs about 0.62.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the distance the spring sees; target is moved to match, while
    // original keeps the real goal for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the goal from either side: it stops there with velocity 0
    // instead of oscillating.
    if ((original - current > 0.f) == (output > original)) {
        output = original;
        velocity = deltaTime > 0.f ? (output - original) / deltaTime : 0.f;
    }
    return output;
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.f;
    float dot = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    Vector3 c = glm::cross(from, to);
    // The cross product follows the turn, so +z to +x about +y gives +90.
    return glm::dot(axis, c) < 0.f ? -a : a;
}

Vector3 Vec3::RotateTowards(const Vector3& current, const Vector3& target, float maxDegrees, float maxMagnitudeDelta) {
    float lc = glm::length(current), lt = glm::length(target);
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    Vector3 from = current / lc, to = target / lt;
    float angle = Angle(from, to);
    // Nearly parallel vectors give no usable cross product for an axis, so the target's direction
    // is taken.
    if (angle < 1e-4f) return to * length;
    Vector3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite: any axis perpendicular to `from` will do.
        axis = glm::cross(from, std::fabs(from.y) < 0.99f ? up : right);
    }
    float turn = std::min(angle, maxDegrees);
    return (Quat::AngleAxis(turn, axis) * from) * length;
}

Vector3 Vec3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na; it vanishes for equal or opposite directions, where no
    // single arc exists and Lerp takes over.
    Vector3 rel = nb - na * dot;
    float rl = glm::length(rel);
    if (rl < 1e-6f) return Lerp(a, b, t);
    rel /= rl;
    return (na * std::cos(theta) + rel * std::sin(theta)) * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float deltaTime, float maxSpeed) {
    Vector3 out;
    // Each axis is damped alone, so maxSpeed limits each component and not the length of the
    // motion.
    for (int i = 0; i < 3; ++i) out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (glm::length(n) == 0.f) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
    // The rightmost factor acts first.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 Quat::EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Matrix of R = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(q);
    // The y part of the rotated forward axis is -sin(x), which leaves x within -90..90 before
    // wrapping.
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90, y and z turn about the same line and cannot be told apart, so z becomes
    // 0 and y takes the whole turn.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        // fmod keeps the sign, so -30 needs 360 added to become 330.
        d = std::fmod(d, 360.f);
        if (d < 0.f) d += 360.f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (glm::length(f) == 0.f) return Identity();
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3::up : Vec3::right, f);
    }
    r = glm::normalize(r);
    // The order of both cross products keeps the axes right-handed; swapping one would mirror the
    // matrix.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    return glm::rotation(Vec3::Normalized(from), Vec3::Normalized(to));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign takes the shorter way round.
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    // The dot is the cosine of half the angle, hence the 2. Rotations under about 0.16 degrees
    // apart count as equal, which makes RotateTowards return its target.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // The share of the turn allowed: 30 of 90 degrees gives a third.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

} // namespace engine
