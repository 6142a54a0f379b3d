#pragma once
// Merges meshes into one: each part's vertices moved by its matrix (normals
// by the matching normal matrix), indices offset, always 32-bit indices so
// tens of thousands of small products fit in one mesh.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform{1.f};
    // Multiplies the vertex colours (lets one material tint many parts).
    Color color = Color::White();
    // False: the part's vertices take `color` alone (its material ignored
    // the mesh's own colours).
    bool meshColors = true;
};

class MeshCombine {
public:
    // Parts without a mesh are skipped. A part whose matrix mirrors
    // (negative determinant) keeps its faces outward.
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts);
    static void CombineInto(Mesh& target, const std::vector<CombineInstance>& parts);
    // Appends one part's vertices (moved and tinted) and triangles.
    static void AppendPart(std::vector<Vertex>& verts, std::vector<uint32_t>& idx, const CombineInstance& part);
    // Appends a part's triangles with its vertices starting at `base`; a
    // mirroring matrix turns the winding inside out, so it is swapped back.
    static void AppendTriangles(std::vector<uint32_t>& out, const std::vector<uint32_t>& triangles, uint32_t base,
                                bool mirrored);
};

} // namespace engine
