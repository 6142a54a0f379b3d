#pragma once
// Combines the mesh renderers under a root into a few static meshes: one per
// look (materials differing only in colour bake it into the vertices), layer
// and shadow switches. Each mesh is laid out in pieces along the level's long
// side, every piece with a coarse copy where its parts have one (see
// MeshChunks), so a camera draws the stretch it sees in a call or two and the
// far end of it with fewer triangles. The originals stay as objects but are
// no longer drawn on their own; they must not move or change afterwards.
#include "engine/core/GameObject.h"

namespace engine {

class StaticBatching {
public:
    // Length of the pieces along the long side (world units).
    static constexpr float PIECE_LENGTH = 4.f;
    // Batches the active, enabled mesh renderers below `root` (the root's own
    // included). Returns the number of batches made; their objects are new
    // children of the root named "Combined Mesh (root: <name>)", and
    // "Combined Shadow Mesh (root: <name>)" for the shadow-only casters.
    static int Combine(GameObject& root);
};

} // namespace engine
