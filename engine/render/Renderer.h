#pragma once
// Base of everything drawn in the world: materials, shadow switches and
// world bounds. Enabled renderers on active objects register with the render
// system; each camera culls them by its layer mask and frustum.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class DrawList;
struct ViewContext;

class Renderer : public Behaviour {
    ENGINE_TYPE(Renderer)

public:
    ~Renderer() override;
    static void Reflect(Reflector& r);

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        _materials = std::move(materials);
        _ownsInstanceMaterial = false; // the first slot is someone else's now
    }
    // The first material (null when there is none).
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // Every material slot shows `m` (a flat shade over a whole model).
    void ReplaceMaterials(const std::shared_ptr<Material>& m);
    // This renderer's own copy of its first material, made on first call, so
    // changing it leaves the shared one alone.
    std::shared_ptr<Material> GetMaterial();

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool v) { _castShadows = v; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool v) { _receiveShadows = v; }

    // World-space box around what is drawn.
    virtual Bounds WorldBounds() const = 0;
    // Adds what this renderer draws for `camera` (already culled and layer-checked).
    virtual void Collect(DrawList& out, const Camera& camera) = 0;

    // Items added with DrawList::AddCustom are drawn here, with the
    // material's shader bound and the view's values set.
    virtual void DrawCustom(const ViewContext& view, Material& material) {}

    // Drawn as part of a static batch instead of on its own.
    bool IsStaticBatched() const { return _staticBatched; }
    void SetStaticBatched(bool v) { _staticBatched = v; }
    // This renderer draws a combined static batch.
    bool IsStaticBatch() const { return _staticBatch; }
    void SetStaticBatch(bool v) { _staticBatch = v; }
    // Drawn into the shadow map only, never seen by a camera (with
    // CastShadows on).
    bool ShadowsOnly() const { return _shadowsOnly; }
    void SetShadowsOnly(bool v) { _shadowsOnly = v; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAfterLoad() override;

    std::vector<std::shared_ptr<Material>> _materials;
    std::shared_ptr<Material> _material; // written "material": becomes the first of _materials
    bool _castShadows = true;
    bool _receiveShadows = true;
    bool _staticBatched = false;
    bool _staticBatch = false;
    bool _shadowsOnly = false;
    bool _ownsInstanceMaterial = false;
    bool _registered = false;
};

} // namespace engine
