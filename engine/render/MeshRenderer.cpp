/*
 * Turns an object's mesh, materials and transform into draw list entries. Both the bounds and the
 * drawing start from DrawnMesh, so they agree on the mesh. Collect takes the chunked path when
 * there are pieces and a frustum to test them against, and otherwise adds the whole mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer, Renderer)

Mesh* MeshRenderer::DrawnMesh() const {
    // The lookup is repeated while the reference is empty, so a filter added later is still found.
    if (!_filter) _filter = GetComponent<MeshFilter>();
    MeshFilter* f = _filter.Get();
    return f ? f->SharedMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* m = DrawnMesh();
    const Transform& t = GetTransform();
    // A mesh edited in place changes its bounds without changing the pointer.
    if (t.Version() != _boundsVersion || m != _boundsMesh || (m && !(m->GetBounds() == _boundsLocal))) {
        const Matrix4x4& world = t.LocalToWorldMatrix();
        // Without a mesh the bounds are a point at the object's position, the matrix's fourth
        // column.
        _worldBounds = m ? m->GetBounds().Transformed(world) : Bounds(Vector3(world[3]), Vector3(0.f));
        _boundsVersion = t.Version();
        _boundsMesh = m;
        _boundsLocal = m ? m->GetBounds() : Bounds{};
    }
    return _worldBounds;
}

void MeshRenderer::Collect(DrawList& out, const Camera&) {
    Mesh* m = DrawnMesh();
    if (!m || m->IndexCount() == 0) return;
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    if (_chunks && out.ViewFrustum()) {
        MeshChunks::Range runs[MeshChunks::MAX_RANGES];
        const int n = _chunks->Select(*out.ViewFrustum(), world, out.Eye(), out.MaxDistance(), Mesh::COARSE_BEYOND, runs);
        // The chunked path draws with the first material alone; further materials count only for
        // whole meshes.
        Material* mat = _materials.empty() || !_materials[0] ? Material::Default().get() : _materials[0].get();
        for (int i = 0; i < n; ++i) out.AddRange(m, mat, world, this, runs[i].first, runs[i].count);
        return;
    }
    if (_materials.empty()) {
        out.Add(m, Material::Default().get(), world, this);
        return;
    }
    for (const auto& mat : _materials) out.Add(m, mat ? mat.get() : Material::Default().get(), world, this);
}

} // namespace engine
