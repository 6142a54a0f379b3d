#pragma once
// One control point of a spline path, in the path object's local space.
// Written in templates as {"position": [x, y, z], "size": 1, "normal": [0, 1, 0]}.
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

struct SplinePoint {
    Vector3 position{0.f};
    float size = 1.f;          // width factor carried along the path
    Vector3 normal{0.f, 1.f, 0.f}; // the path's up direction here
    static void Reflect(Reflector& r) {
        r.Field("position", &SplinePoint::position).Field("size", &SplinePoint::size).Field("normal", &SplinePoint::normal);
    }
    bool operator==(const SplinePoint&) const = default;
};

// The path at one place: world position, frame and size, and the fraction
// of the path's length at which it lies.
struct SplineSample {
    Vector3 position{0.f};
    Vector3 forward{0.f, 0.f, 1.f};
    Vector3 up{0.f, 1.f, 0.f};
    Vector3 right{1.f, 0.f, 0.f};
    float size = 1.f;
    double percent = 0.0;
    Quaternion Rotation() const { return Quat::LookRotation(forward, up); }
};

} // namespace engine
