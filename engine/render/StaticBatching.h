#pragma once
// Combines the mesh renderers under a root into a few static meshes: one per
// look (materials differing only in colour bake it into the vertices), layer
// and shadow switches. Each mesh is laid out in pieces along the level's long
// side, every piece with a coarse copy where its parts have one (see
// MeshChunks), so a camera draws the stretch it sees in a call or two and the
// far end of it with fewer triangles. The originals stay as objects but are
// no longer drawn on their own; they must not move or change afterwards.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class Material;
class Mesh;

// A part batched without an object of its own (decoration laid out by the
// game, say): its mesh drawn with each of its materials where `world` puts it.
struct StaticPart {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    Matrix4x4 world{1.f};
    int layer = 0;
    bool castShadows = false;
    bool receiveShadows = false;
};

class StaticBatching {
public:
    // Length of the pieces along the long side (world units).
    static constexpr float PIECE_LENGTH = 4.f;
    // Batches the active, enabled mesh renderers below `root` (the root's own
    // included). Returns the number of batches made; their objects are new
    // children of the root named "Combined Mesh (root: <name>)", and
    // "Combined Shadow Mesh (root: <name>)" for the shadow-only casters.
    static int Combine(GameObject& root);
    // The same, with `parts` batched alongside the renderers below the root.
    static int Combine(GameObject& root, const std::vector<StaticPart>& parts);
};

} // namespace engine
