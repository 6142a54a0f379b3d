#pragma once
// The convex hull of a set of points in the object's local space (a mesh's
// vertices). Without points it takes no part in the world.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
    ENGINE_TYPE(MeshCollider)

public:
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);

    static void Reflect(Reflector& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override;
    float Volume() const override;

private:
    std::vector<Vector3> _vertices;
};

} // namespace engine
