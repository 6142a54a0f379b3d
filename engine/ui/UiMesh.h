#pragma once
// The geometry a graphic hands to the UI renderer: triangles in the graphic's
// local space (relative to its pivot) with texture coordinates (v up) and
// vertex colours.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

struct UiVertex {
    Vector2 position{0.f};
    Vector2 uv{0.f};
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Adds a quad from its lower-left and upper-right corners.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& c) {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({min, uvMin, c});
        vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, c});
        vertices.push_back({max, uvMax, c});
        vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, c});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    // Sum of the triangles' areas (for tests of filled shapes).
    float Area() const {
        float a = 0.f;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector2 p = vertices[indices[i]].position, q = vertices[indices[i + 1]].position,
                    r = vertices[indices[i + 2]].position;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
};

} // namespace engine
