#pragma once
// The six planes of a view-projection matrix (GL clip space), for culling
// boxes.
#include <array>

#include "engine/math/Bounds.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProj) {
        glm::mat4 m = glm::transpose(viewProj); // rows of the matrix
        _planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (auto& p : _planes) p /= glm::length(Vector3(p));
    }
    // False only when the box is wholly outside one plane.
    bool Intersects(const Bounds& b) const {
        for (const auto& p : _planes) {
            Vector3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0.f) return false;
        }
        return true;
    }

private:
    std::array<Vector4, 6> _planes;
};

} // namespace engine
