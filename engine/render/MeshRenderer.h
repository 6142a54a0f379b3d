#pragma once
// Draws the MeshFilter's mesh on the same object, once per material.
//   {"type": "MeshRenderer", "material": {"asset": "Materials/Shelf"},
//    "castShadows": true, "receiveShadows": true}
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;
class Mesh;

class MeshRenderer final : public Renderer {
    ENGINE_TYPE(MeshRenderer)

public:
    static void Reflect(Reflector& r) {}
    Bounds WorldBounds() const override;
    void Collect(DrawList& out, const Camera& camera) override;
    // The mesh drawn (the MeshFilter's), null when there is none.
    Mesh* DrawnMesh() const;
};

} // namespace engine
