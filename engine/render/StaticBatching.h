#pragma once
// Combines the mesh renderers under a root into a few static meshes: one per
// look (materials differing only in colour bake it into the vertices), layer,
// shadow switches and area of the level (so the camera can
// still skip batches out of view). The originals stay as objects but are no
// longer drawn on their own; they must not move or change afterwards.
#include "engine/core/GameObject.h"

namespace engine {

class StaticBatching {
public:
    // Side of the square areas (world units, in x and z) batches are split by.
    static constexpr float CELL_SIZE = 64.f;
    // Batches the active, enabled mesh renderers below `root` (the root's own
    // included). Returns the number of batches made; their objects are new
    // children of the root named "Combined Mesh (root: <name>)", and
    // "Combined Shadow Mesh (root: <name>)" for the shadow-only casters.
    static int Combine(GameObject& root);
};

} // namespace engine
