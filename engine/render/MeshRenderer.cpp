#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer, Renderer)

Mesh* MeshRenderer::DrawnMesh() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->SharedMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    Mesh* m = DrawnMesh();
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    if (!m) return Bounds(Vector3(world[3]), Vector3(0.f));
    return m->GetBounds().Transformed(world);
}

void MeshRenderer::Collect(DrawList& out, const Camera&) {
    Mesh* m = DrawnMesh();
    if (!m || m->IndexCount() == 0) return;
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    if (_materials.empty()) {
        out.Add(m, Material::Default().get(), world, this);
        return;
    }
    for (const auto& mat : _materials) out.Add(m, mat ? mat.get() : Material::Default().get(), world, this);
}

} // namespace engine
