#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
//   {"type": "MeshFilter", "mesh": "box"}
//   {"type": "MeshFilter", "mesh": {"primitive": "roundedBox", "size": [1, 0.4, 0.6], "radius": 0.05}}
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
    ENGINE_TYPE(MeshFilter)

public:
    static void Reflect(Reflector& r);
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

} // namespace engine
