/*
 * Centre and half size let the overlap tests compare one distance per axis, while growing the box
 * goes out to its corners and back through FromMinMax.
 */
#pragma once
// An axis-aligned box in world space, kept as centre and half size.
#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 Size() const { return extents * 2.f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        // Boxes overlap when the centres are no further apart than the summed half sizes on all
        // three axes, so touching faces count.
        Vector3 d = glm::abs(o.center - center), e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // A default box is the point at the origin, and growing it keeps that point inside; start from
    // a first real point to avoid this.
    void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
};

} // namespace engine
