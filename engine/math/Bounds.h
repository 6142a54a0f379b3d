#pragma once
// Axis-aligned box by centre and half size (extents).
#include <cfloat>

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    Vector3 Size() const { return extents * 2.f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(o.center - center);
        Vector3 e = o.extents + extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The world-space box around this local box moved by `m` (rotation and
    // scale widen it).
    Bounds Transformed(const Matrix4x4& m) const {
        Bounds out;
        out.center = Vector3(m * Vector4(center, 1.f));
        glm::mat3 a(m);
        for (int i = 0; i < 3; ++i)
            out.extents[i] = std::fabs(a[0][i]) * extents.x + std::fabs(a[1][i]) * extents.y + std::fabs(a[2][i]) * extents.z;
        return out;
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace engine
