/*
 * Bakes many placed meshes into one vertex list and one index list. CombineInto sizes both lists,
 * runs AppendPart over the parts in order and then replaces the target's contents; Combine does
 * the same into a new mesh. AppendPart moves and colours the vertices and leaves the indices to
 * AppendTriangles.
 */
#include "engine/render/MeshCombine.h"

namespace engine {

std::shared_ptr<Mesh> MeshCombine::Combine(const std::vector<CombineInstance>& parts) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Combined Mesh");
    CombineInto(*m, parts);
    return m;
}

void MeshCombine::CombineInto(Mesh& target, const std::vector<CombineInstance>& parts) {
    size_t vcount = 0, icount = 0;
    for (const CombineInstance& p : parts)
        if (p.mesh) {
            vcount += p.mesh->Vertices().size();
            icount += p.mesh->Indices().size();
        }
    std::vector<Vertex> verts;
    std::vector<uint32_t> idx;
    verts.reserve(vcount);
    idx.reserve(icount);
    for (const CombineInstance& p : parts) AppendPart(verts, idx, p);
    // The lists are complete before the target is cleared, so the target may itself be one of the
    // parts.
    target.Clear();
    target.SetIndexFormat(IndexFormat::UInt32);
    target.SetVertices(std::move(verts));
    target.SetIndices(std::move(idx));
}

void MeshCombine::AppendPart(std::vector<Vertex>& verts, std::vector<uint32_t>& idx, const CombineInstance& p) {
    if (!p.mesh) return;
    // Shifts the part's indices past the vertices already there: after parts of 24 and 8 vertices,
    // index 5 becomes 37.
    const uint32_t base = static_cast<uint32_t>(verts.size());
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.f;
    const bool tinted = !(p.color == Color::White());
    for (Vertex v : p.mesh->Vertices()) {
        v.position = Vector3(p.transform * Vector4(v.position, 1.f));
        v.normal = Vec3::Normalized(normalMatrix * v.normal);
        if (!p.meshColors) {
            v.color = Color32::From(p.color);
        } else if (tinted) {
            v.color = Color32::From({v.color.r / 255.f * p.color.r, v.color.g / 255.f * p.color.g,
                                     v.color.b / 255.f * p.color.b, v.color.a / 255.f * p.color.a});
        }
        verts.push_back(v);
    }
    AppendTriangles(idx, p.mesh->Indices(), base, mirrored);
}

void MeshCombine::AppendTriangles(std::vector<uint32_t>& out, const std::vector<uint32_t>& triangles, uint32_t base,
                                  bool mirrored) {
    // Leftover indices that make no whole triangle are dropped: 7 indices give two triangles. When
    // mirrored, 0, 1, 2 is written as 0, 2, 1.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        out.push_back(base + triangles[t]);
        out.push_back(base + triangles[mirrored ? t + 2 : t + 1]);
        out.push_back(base + triangles[mirrored ? t + 1 : t + 2]);
    }
}

} // namespace engine
