/*
 * Turns a point set into a convex hull shape. The points' bounding box supplies both the centre
 * the hull is built around and the volume used as its weight, so both are worked out afresh from
 * the vertices at each call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(MeshCollider, Collider)

void MeshCollider::Reflect(Reflector& r) { r.Field("vertices", &MeshCollider::_vertices); }

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    MarkShapeDirty();
}

Vector3 MeshCollider::LocalCenter() const {
    if (_vertices.empty()) return Vector3(0.f);
    // Starts at the first point, since a box begun at the origin would stretch to include it.
    Bounds b(_vertices[0], Vector3(0.f));
    for (const Vector3& v : _vertices) b.Encapsulate(v);
    return b.center;
}

float MeshCollider::Volume() const {
    if (_vertices.empty()) return 0.f;
    Bounds b(_vertices[0], Vector3(0.f));
    for (const Vector3& v : _vertices) b.Encapsulate(v);
    Vector3 s = b.Size();
    // The box's volume stands in for the hull's: points spanning 2 by 1 by 3 weigh 6, and a flat
    // set weighs 0.
    return s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    if (_vertices.size() < 4) return nullptr; // no volume to collide with
    Vector3 centre = LocalCenter();
    auto hull = std::make_unique<btConvexHullShape>();
    // Centred before scaling: x from 1 to 3 at scale 2 becomes -2 to 2. Passing false puts off the
    // bounds until all points are in.
    for (const Vector3& v : _vertices) hull->addPoint(ToBt((v - centre) * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // The margin grows the hull outward; keep it thin.
    hull->setMargin(0.005f);
    return hull;
}

} // namespace engine
