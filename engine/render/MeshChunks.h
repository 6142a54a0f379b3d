#pragma once
// The pieces of a large static mesh (a level's merged shelves and stock),
// laid out in the mesh one after another along the level: each piece is a
// run of indices with its box, and may have a coarse copy in a second run
// further on in the mesh. A view draws the stretch of pieces it sees in one
// call: the near ones in full and those far away coarse, so the mesh costs
// at most three draws and no more triangles than the view needs.
#include <vector>

#include "engine/math/Bounds.h"

namespace engine {

class Frustum;

class MeshChunks {
public:
    struct Chunk {
        Bounds bounds; // in the mesh's own space
        int first = 0, count = 0;
        int coarseFirst = 0, coarseCount = 0; // count 0: no coarse copy
    };
    struct Range {
        int first = 0, count = 0;
    };
    static constexpr int MAX_RANGES = 3;

    // Pieces are added in their order in the mesh.
    void Add(const Chunk& chunk) { _chunks.push_back(chunk); }
    const std::vector<Chunk>& Chunks() const { return _chunks; }

    // The index runs to draw for a view from `eye` through `frustum` of the
    // mesh placed by `toWorld`, skipping pieces wholly out of view or further
    // than `maxDistance`; at most MAX_RANGES (near pieces in full, with the
    // far ones coarse before and after them). Returns how many.
    int Select(const Frustum& frustum, const Matrix4x4& toWorld, const Vector3& eye, float maxDistance,
               float coarseBeyond, Range out[MAX_RANGES]) const;

private:
    std::vector<Chunk> _chunks;
};

} // namespace engine
