#pragma once
// What one camera draws this frame: the renderers' submissions after culling,
// and the per-view values every shader gets.
#include <limits>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Frustum;
class Mesh;
class Material;
class Renderer;

struct ViewContext {
    Matrix4x4 view{1.f};
    Matrix4x4 projection{1.f};
    Matrix4x4 viewProj{1.f};
    Vector3 cameraPosition{0.f};
    Vector3 cameraForward{0.f, 0.f, 1.f};
    Vector3 cameraRight{1.f, 0.f, 0.f};
    Vector3 cameraUp{0.f, 1.f, 0.f};
    bool shadowPass = false;
};

struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Matrix4x4 matrix{1.f};
    Renderer* renderer = nullptr;
    float distance = 0.f;
    // Drawn by renderer->DrawCustom (particles) instead of a mesh draw.
    bool custom = false;
    // Set by the render system: items whose materials differ only in colour
    // have the same look and may share a draw.
    int look = 0;
    // Set by the render system from the renderer's instance id and the part:
    // orders alike items the same way every frame.
    uint64_t id = 0;
    uint32_t part = 0;
    // A run of the mesh's indices (count 0: the whole mesh).
    int firstIndex = 0;
    int indexCount = 0;
};

class DrawList {
public:
    // `part` tells apart the items one renderer adds (a shelf's products):
    // the same number for the same thing every frame.
    void Add(Mesh* mesh, Material* material, const Matrix4x4& matrix, Renderer* renderer, uint32_t part = 0) {
        DrawItem d{mesh, material, matrix, renderer, 0.f, false};
        d.part = part;
        _items.push_back(d);
    }
    // Only `count` indices of the mesh from `first`.
    void AddRange(Mesh* mesh, Material* material, const Matrix4x4& matrix, Renderer* renderer, int first, int count) {
        DrawItem d{mesh, material, matrix, renderer, 0.f, false};
        d.firstIndex = first;
        d.indexCount = count;
        _items.push_back(d);
    }
    void AddCustom(Material* material, const Vector3& centre, Renderer* renderer) {
        DrawItem d;
        d.material = material;
        d.matrix = glm::translate(Matrix4x4(1.f), centre);
        d.renderer = renderer;
        d.custom = true;
        _items.push_back(d);
    }
    std::vector<DrawItem>& Items() { return _items; }
    void Clear() { _items.clear(); }

    // The view being collected, for renderers that draw only the part of
    // themselves it sees: its frustum (the light's in the shadow pass), the
    // camera's position, and how far from it their static pieces count at
    // all (the shadows' reach, or where the fog hides everything).
    void SetView(const Frustum* frustum, const Vector3& eye, float maxDistance) {
        _frustum = frustum;
        _eye = eye;
        _maxDistance = maxDistance;
    }
    const Frustum* ViewFrustum() const { return _frustum; }
    const Vector3& Eye() const { return _eye; }
    float MaxDistance() const { return _maxDistance; }

private:
    std::vector<DrawItem> _items;
    const Frustum* _frustum = nullptr;
    Vector3 _eye{0.f};
    float _maxDistance = std::numeric_limits<float>::infinity();
};

} // namespace engine
