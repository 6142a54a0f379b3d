#include "engine/render/MeshChunks.h"

#include <algorithm>

#include "engine/render/Frustum.h"

namespace engine {

namespace {
float DistanceTo(const Bounds& b, const Vector3& p) {
    const Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.f));
    return glm::length(d);
}

// Grows [first, end) of indices to take in a piece's run.
void Take(int first, int count, int& from, int& to) {
    if (count <= 0) return;
    if (from > to) {
        from = first;
        to = first + count;
        return;
    }
    from = std::min(from, first);
    to = std::max(to, first + count);
}
} // namespace

int MeshChunks::Select(const Frustum& frustum, const Matrix4x4& toWorld, const Vector3& eye, float maxDistance,
                       float coarseBeyond, Range out[MAX_RANGES]) const {
    // Which pieces are seen, and which of them near: the near ones are drawn
    // in full as one run from the first to the last (a far piece between
    // them comes in full with them), the far ones coarse in a run before the
    // near ones and one after.
    const int n = static_cast<int>(_chunks.size());
    std::vector<signed char> seen(static_cast<size_t>(n), 0); // 0 out, 1 near, 2 far
    int nearFirst = n, nearLast = -1;
    for (int i = 0; i < n; ++i) {
        const Chunk& c = _chunks[static_cast<size_t>(i)];
        const Bounds world = c.bounds.Transformed(toWorld);
        const float distance = DistanceTo(world, eye);
        if (distance > maxDistance || !frustum.Intersects(world)) continue;
        const bool coarse = c.coarseCount > 0 && distance > coarseBeyond;
        seen[static_cast<size_t>(i)] = coarse ? 2 : 1;
        if (!coarse) {
            nearFirst = std::min(nearFirst, i);
            nearLast = i;
        }
    }
    int before[2] = {1, 0}, full[2] = {1, 0}, after[2] = {1, 0};
    for (int i = 0; i < n; ++i) {
        const Chunk& c = _chunks[static_cast<size_t>(i)];
        if (seen[static_cast<size_t>(i)] == 0) continue;
        if (i >= nearFirst && i <= nearLast) Take(c.first, c.count, full[0], full[1]);
        else Take(c.coarseFirst, c.coarseCount, i < nearFirst ? before[0] : after[0], i < nearFirst ? before[1] : after[1]);
    }
    int made = 0;
    for (const int* r : {before, full, after})
        if (r[0] < r[1]) out[made++] = {r[0], r[1] - r[0]};
    return made;
}

} // namespace engine
