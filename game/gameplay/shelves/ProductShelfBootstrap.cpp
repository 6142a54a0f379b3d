#include "game/gameplay/shelves/ProductShelfBootstrap.h"

#include "engine/core/Reflection.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"

namespace game {

void ProductShelfBootstrap::Reflect(engine::Reflector& r) {
    r.Field("_batchingMode", &ProductShelfBootstrap::_batchingMode);
}
ENGINE_COMPONENT(ProductShelfBootstrap, engine::Behaviour)

void ProductShelfBootstrap::Start() {
    engine::GameObject* root = engine::GameObject::CreateIn(GetGameObject().GetScene(), "Static products");
    root->GetTransform().SetPosition(engine::Vector3(0.f));
    root->GetTransform().SetParent(&GetTransform(), true);
    _staticObjectRoot = engine::Ref<engine::GameObject>(root);

    for (ProductShelf* shelf : engine::SceneManager::FindObjectsOfType<ProductShelf>())
        shelf->ConstructProducts(*root, _materialPool);

    if (_batchingMode != BatchingMode::MeshCombine) {
        engine::StaticBatching::Combine(*root);
        return;
    }
    CombineMeshes();
}

void ProductShelfBootstrap::CombineMeshes() {
    engine::GameObject& root = *_staticObjectRoot;
    std::vector<engine::MeshFilter*> filters = root.GetComponentsInChildren<engine::MeshFilter>();
    if (filters.empty()) return;
    std::vector<engine::CombineInstance> parts;
    parts.reserve(filters.size());
    std::shared_ptr<engine::Material> material;
    for (engine::MeshFilter* filter : filters) {
        if (!filter->SharedMesh()) continue;
        engine::CombineInstance part;
        part.mesh = filter->SharedMesh().get();
        part.transform = filter->GetTransform().LocalToWorldMatrix();
        parts.push_back(part);
        if (!material)
            if (auto* renderer = filter->GetGameObject().GetComponent<engine::MeshRenderer>())
                material = renderer->SharedMaterial();
    }
    // Meshes are shared and kept alive by the filters until the parts are merged.
    std::shared_ptr<engine::Mesh> combined = engine::MeshCombine::Combine(parts);
    for (engine::MeshFilter* filter : filters) filter->GetGameObject().SetActive(false);
    root.AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(combined));
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    if (material) renderer->SetSharedMaterial(material);
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
}

} // namespace game
