/*
 * Fills every shelf of the level at start, merges the decoration, and then lets the live stocks
 * feel where the runner's hands are. Start makes the static root, has each shelf construct its
 * products with one shared material pool, and collects the stocks that result. From then on
 * FixedUpdate passes the bounds of the runner's trigger colliders to those stocks, looking the
 * colliders up again when none are left.
 */
#include "game/gameplay/shelves/ProductShelfBootstrap.h"

#include "engine/core/Reflection.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/player/HandController.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/player/PlayerProductSensor.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "game/gameplay/shelves/ShelfFrame.h"

namespace game {

void ProductShelfBootstrap::Reflect(engine::Reflector& r) {
    r.Field("_batchingMode", &ProductShelfBootstrap::_batchingMode);
}
ENGINE_COMPONENT(ProductShelfBootstrap, engine::Behaviour)

void ProductShelfBootstrap::Start() {
    engine::GameObject* root = engine::GameObject::CreateIn(GetGameObject().GetScene(), "Static products");
    // The root has to sit at the world origin: CombineMeshes builds its mesh from world matrices
    // and hangs it on this root, so an offset here would shift all the decoration.
    root->GetTransform().SetPosition(engine::Vector3(0.f));
    root->GetTransform().SetParent(&GetTransform(), true);
    _staticObjectRoot = engine::Ref<engine::GameObject>(root);

    // Batched statically, the decoration goes into the batch as parts and is
    // never made into objects.
    const bool bake = _batchingMode != BatchingMode::MeshCombine;
    std::vector<engine::StaticPart> baked;
    for (ProductShelf* shelf : engine::SceneManager::FindObjectsOfType<ProductShelf>()) {
        shelf->ConstructProducts(*root, _materialPool, bake ? &baked : nullptr);
        // Asked for after construction, because that is when an active shelf gets its stock.
        // Decoration shelves return null and are left out.
        if (ShelfStock* stock = shelf->Stock()) _stocks.emplace_back(stock);
    }
    // The racks' fixed parts never move either: they batch with the decoration.
    for (ShelfFrame* frame : engine::SceneManager::FindObjectsOfType<ShelfFrame>())
        frame->GetTransform().SetParent(&root->GetTransform(), true);

    if (bake) {
        // Runs after the racks have moved under the root, so they are in the batch together with
        // the baked parts.
        engine::StaticBatching::Combine(*root, baked);
        return;
    }
    CombineMeshes();
}

void ProductShelfBootstrap::FindSensors() {
    _sensors.clear();
    // Stamped even if the search finds nothing, which keeps a level without a runner from being
    // searched at every physics step.
    _sensorsLookedUpAt = engine::Time::UnscaledTime();
    for (PlayerCharacter* runner : engine::SceneManager::FindObjectsOfType<PlayerCharacter>()) {
        auto add = [&](engine::Component& c) {
            for (engine::Collider* col : c.GetGameObject().GetComponents<engine::Collider>())
                if (col->IsTrigger()) _sensors.emplace_back(col);
        };
        for (PlayerProductSensor* s : runner->GetGameObject().GetComponentsInChildren<PlayerProductSensor>(true)) add(*s);
        for (HandController* h : runner->GetGameObject().GetComponentsInChildren<HandController>(true)) add(*h);
    }
}

// Does nothing on a level without live shelves. Otherwise it drops destroyed colliders first,
// since the list must be truly empty before a new search starts and the loop below uses each entry
// without a null check.
void ProductShelfBootstrap::FixedUpdate() {
    if (_stocks.empty()) return;
    std::erase_if(_sensors, [](const engine::Ref<engine::Collider>& c) { return !c; });
    // Unscaled time keeps the one-second wait the same when the game is slowed or paused.
    if (_sensors.empty() && engine::Time::UnscaledTime() - _sensorsLookedUpAt >= 1.f) FindSensors();
    _sensorBoxes.clear();
    for (const auto& ref : _sensors) {
        engine::Collider* c = ref.Get();
        // A switched-off hand stays in the list but gives no box, so it works again once enabled
        // without a new search.
        if (c->Enabled() && c->GetGameObject().ActiveInHierarchy()) _sensorBoxes.push_back(c->GetBounds());
    }
    // Stocks are called even when there are no boxes, so they also learn that no hand is near.
    for (const auto& stock : _stocks)
        if (stock) stock->Feel(_sensorBoxes);
}

// Merges everything under the root into one mesh with one material. The first material found
// supplies everything but the colour, so other differences between materials are lost. With no
// filters under the root, nothing is added to it.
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
        auto* renderer = filter->GetGameObject().GetComponent<engine::MeshRenderer>();
        std::shared_ptr<engine::Material> own = renderer ? renderer->SharedMaterial() : nullptr;
        // Each part keeps its own colour as a vertex tint, so products of
        // every colour survive the merge into one material.
        if (own) part.color = own->GetColor();
        parts.push_back(part);
        if (!material && own) material = own;
    }
    // Meshes are shared and kept alive by the filters until the parts are merged.
    std::shared_ptr<engine::Mesh> combined = engine::MeshCombine::Combine(parts);
    // The sources are hidden, not destroyed. The list was taken before the root gets its own
    // filter, so the root itself stays active.
    for (engine::MeshFilter* filter : filters) filter->GetGameObject().SetActive(false);
    root.AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(combined));
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    if (material) {
        auto tinted = material->Copy();
        // White leaves the vertex tints as they are: red (1, 0, 0) times white stays red, while
        // times a first product's blue it would turn black. The copy keeps the pooled material
        // unchanged.
        tinted->SetColor(engine::Color::White());
        tinted->SetVertexColors(true);
        renderer->SetSharedMaterial(tinted);
    }
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
}

} // namespace game
