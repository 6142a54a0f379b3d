#pragma once
// Draws the MeshFilter's mesh on the same object, once per material.
//   {"type": "MeshRenderer", "material": {"asset": "Materials/Shelf"},
//    "castShadows": true, "receiveShadows": true}
#include <memory>

#include "engine/render/MeshChunks.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {


class MeshRenderer final : public Renderer {
    ENGINE_TYPE(MeshRenderer)

public:
    static void Reflect(Reflector& r) {}
    Bounds WorldBounds() const override;
    void Collect(DrawList& out, const Camera& camera) override;
    // The mesh drawn (the MeshFilter's), null when there is none.
    Mesh* DrawnMesh() const;
    // A static batch laid out in pieces: a view draws only the pieces it
    // sees, far ones coarse.
    void SetChunks(std::shared_ptr<const MeshChunks> chunks) { _chunks = std::move(chunks); }
    const std::shared_ptr<const MeshChunks>& Chunks() const { return _chunks; }

private:
    std::shared_ptr<const MeshChunks> _chunks;
    // World bounds are kept until the transform or the mesh changes.
    mutable Ref<MeshFilter> _filter;
    mutable Bounds _worldBounds;
    mutable uint64_t _boundsVersion = 0;
    mutable const Mesh* _boundsMesh = nullptr;
    mutable Bounds _boundsLocal;
};

} // namespace engine
