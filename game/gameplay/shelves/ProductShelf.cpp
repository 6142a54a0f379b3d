/*
 * Turns a shelf's pattern string into products along its spline. ConstructProducts makes one
 * working copy of each product template, gives them pooled materials, then takes one of three
 * routes: slots in a ShelfStock for an active shelf, bare mesh parts for the static batch, or
 * stripped objects under the static root. All three walk the pattern through ForEach and share one
 * placement rule, so a symbol lands in the same spot whichever route is taken. The material pool
 * is passed in by the caller, which lets several shelves share the same material copies.
 */
#include "game/gameplay/shelves/ProductShelf.h"

#include "engine/core/Reflection.h"

#include "engine/core/Instantiate.h"
#include "engine/core/StringFormat.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/shelves/BaseProduct.h"
#include "game/gameplay/shelves/ShelfStock.h"

namespace game {

void ProductShelf::Reflect(engine::Reflector& r) {
    r.Field("ActiveProduct", &ProductShelf::ActiveProduct)
        .Field("InactiveProduct", &ProductShelf::InactiveProduct)
        .Field("ForceActive", &ProductShelf::ForceActive)
        .Field("Pattern", &ProductShelf::Pattern)
        .Field("_productDistance", &ProductShelf::_productDistance);
}
ENGINE_COMPONENT(ProductShelf, engine::Behaviour)

RuntimeTemplate::RuntimeTemplate(engine::GameObject& prototype)
    : GO(&prototype),
      TR(&prototype.GetTransform()),
      MeshFilter(prototype.GetComponentInChildren<engine::MeshFilter>(true)),
      Renderer(prototype.GetComponentInChildren<engine::MeshRenderer>(true)) {}

std::shared_ptr<engine::Mesh> RuntimeTemplate::GetMesh() const {
    return MeshFilter ? MeshFilter->SharedMesh() : nullptr;
}

void RuntimeTemplate::SetMesh(std::shared_ptr<engine::Mesh> mesh) const {
    if (MeshFilter) MeshFilter->SetSharedMesh(std::move(mesh));
}

// The result points at the new copy's own parts, so changing or destroying it leaves this template
// alone.
RuntimeTemplate RuntimeTemplate::Duplicate(engine::Transform* parent) const {
    return RuntimeTemplate(*engine::Instantiate(*GO, parent, false));
}

// Swaps the materials in place and returns the same template. Call it before duplicating, so that
// each copy made afterwards inherits the pooled materials instead of needing its own pass.
RuntimeTemplate& RuntimeTemplate::WithFixedMaterials(MaterialPool& pool) {
    // Every part of a product (a bottle's cap as well as its body) shares
    // the pooled copies, not only the first renderer.
    for (engine::MeshRenderer* renderer : GO->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        auto materials = renderer->SharedMaterials();
        for (auto& m : materials) m = ProductShelf::GetSharedMaterial(m, pool);
        renderer->SetSharedMaterials(std::move(materials));
        renderer->SetCastShadows(true);
        renderer->SetReceiveShadows(true);
    }
    return *this;
}

// Removal is immediate because the working copies are duplicated or read right after this; parts
// merely queued for removal would be carried into the copies. Running it twice is harmless, as the
// second pass finds nothing left to remove.
void RuntimeTemplate::Strip() {
    if (auto* product = GO->GetComponent<BaseProduct>()) engine::World::DestroyImmediate(product);
    if (auto* body = GO->GetComponent<engine::Rigidbody>()) engine::World::DestroyImmediate(body);
    for (auto* collider : GO->GetComponents<engine::Collider>()) engine::World::DestroyImmediate(collider);
    // A decoration has no shine to show.
    for (auto* fx : GO->GetComponentsInChildren<engine::ParticleSystem>(true))
        engine::World::DestroyImmediate(&fx->GetGameObject());
    for (engine::MeshRenderer* renderer : GO->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->SetCastShadows(false);
        renderer->SetReceiveShadows(false);
    }
}

void RuntimeTemplate::SetStatic(engine::GameObject& staticObjectRoot) {
    Strip();
    TR->SetParent(&staticObjectRoot.GetTransform(), true);
}

// Frees the object and clears all four pointers, so a second call does nothing. Other
// RuntimeTemplate values that refer to the same object are not cleared and must not be used
// afterwards.
void RuntimeTemplate::Destroy() {
    if (GO) engine::World::DestroyImmediate(GO);
    GO = nullptr;
    TR = nullptr;
    MeshFilter = nullptr;
    Renderer = nullptr;
}

// Fills the spline cache early; the returned pointer isn't needed here.
void ProductShelf::Awake() { Spline(); }

ShelfStock* ProductShelf::Stock() const { return GetComponent<ShelfStock>(); }

// Looks the spline up on first use, so callers need not wait for Awake. Inactive children count
// too. A failed search isn't remembered and is repeated at the next call.
engine::SplinePath* ProductShelf::Spline() const {
    if (!_spline) _spline = engine::Ref<engine::SplinePath>(GetComponentInChildren<engine::SplinePath>(true));
    return _spline.Get();
}

// One symbol other than a blank or a dash is enough: "- -" is decoration, "-a-" is active, and an
// empty pattern is active only when forced.
bool ProductShelf::IsActive() const {
    if (ForceActive) return true;
    for (char c : Pattern)
        if (c != ' ' && c != '-') return true;
    return false;
}

// The pool is keyed by the source material's address, so asking twice for one source returns the
// same copy. Pass the source, not a pooled copy: a copy is not a key itself and would be copied
// again. Null comes back as null, which keeps empty material slots empty.
std::shared_ptr<engine::Material> ProductShelf::GetSharedMaterial(const std::shared_ptr<engine::Material>& assetMaterial,
                                                                 MaterialPool& materialPool) {
    if (!assetMaterial) return assetMaterial;
    auto it = materialPool.find(assetMaterial.get());
    if (it != materialPool.end()) return it->second;
    auto copy = assetMaterial->Copy();
    // Set on the copy, so the source asset keeps its own setting.
    copy->SetEnableInstancing(true);
    materialPool.emplace(assetMaterial.get(), copy);
    return copy;
}

// Calls onDo for each symbol that fits, blanks included, with the slot spacing being
// _productDistance plus size. Both are 0.25 by default when called from ConstructProducts, so
// slots lie 0.5 apart: on a spline of length 2 the fractions run 0, 0.25, 0.5, 0.75, 1.
void ProductShelf::ForEach(const engine::SplinePath& splineComputer, float size, const std::string& pattern,
                           const ForEachDelegate& onDo) const {
    float length = splineComputer.Length();
    // A zero length would otherwise be divided by below.
    if (pattern.empty() || length <= 0.f) return;
    for (size_t i = 0; i < pattern.size(); ++i) {
        double fraction = static_cast<double>(i) * (_productDistance + size) / length;
        // Symbols beyond the end of the spline are dropped: in the example above, a sixth one
        // would fall at 1.25.
        if (fraction > 1.0) break;
        onDo(static_cast<int>(i), pattern[i], splineComputer.Evaluate(fraction));
    }
}

// Fills the shelf by one of three routes and makes nothing when the spline or either product
// template is missing. Call it once per shelf, since nothing here removes the products of an
// earlier call.
void ProductShelf::ConstructProducts(engine::GameObject& staticObjectRoot, MaterialPool& materialPool,
                                     std::vector<engine::StaticPart>* baked) {
    engine::SplinePath* spline = Spline();
    if (!spline || !ActiveProduct || !InactiveProduct) return;
    const bool active = IsActive();

    // Working copies live outside the scene, so they never run.
    RuntimeTemplate activeTpl(*engine::InstantiateTemplate(ActiveProduct->GetGameObject(), nullptr));
    RuntimeTemplate inactiveTpl(*engine::InstantiateTemplate(InactiveProduct->GetGameObject(), nullptr));
    activeTpl.WithFixedMaterials(materialPool);
    inactiveTpl.WithFixedMaterials(materialPool);
    engine::Transform& shelf = GetTransform();
    const engine::Quaternion shelfRotation = shelf.Rotation();
    auto place = [&](const RuntimeTemplate& tpl, const engine::SplineSample& sample, engine::Vector3& position,
                     engine::Vector3& scale, engine::Quaternion& rotation) {
        // The template's own offset turns with the spline, but the product's facing follows the
        // shelf, so products on a curved edge all look the same way. The sample's size scales the
        // product, not its offset.
        position = sample.position + sample.Rotation() * tpl.TR->LocalPosition();
        scale = tpl.TR->LocalScale() * sample.size;
        rotation = shelfRotation * tpl.TR->LocalRotation();
    };
    if (active) {
        // Live products wait in the shelf's stock until the runner reaches
        // for them; the collectables' shine stands on its own meanwhile.
        engine::GameObject* shineTpl = nullptr;
        if (auto* shine = activeTpl.GO->GetComponentInChildren<engine::ParticleSystem>(true)) {
            // Copied before the original is destroyed on the next line. Without a shine in the
            // template, shineTpl stays null.
            shineTpl = engine::InstantiateTemplate(shine->GetGameObject(), nullptr);
            engine::World::DestroyImmediate(&shine->GetGameObject());
        }
        ShelfStock* stock = Stock();
        if (!stock) stock = GetGameObject().AddComponent<ShelfStock>();
        // The working copies are handed to the stock, so unlike the other two routes this one
        // returns without destroying them.
        stock->Begin(activeTpl, inactiveTpl, shineTpl);
        ForEach(*spline, _productDistance, Pattern, [&](int i, char symbol, const engine::SplineSample& sample) {
            if (symbol == ' ') return;
            const bool collectable = symbol != '-';
            engine::Vector3 position, scale;
            engine::Quaternion rotation;
            place(collectable ? activeTpl : inactiveTpl, sample, position, scale, rotation);
            // The slot number is the index in the pattern, blanks counted: "a b" fills slots 0 and
            // 2.
            stock->AddSlot(i, collectable, position, rotation, scale);
        });
        return;
    }
    // Copies of a decoration shelf are stripped anyway: strip the working
    // copies once so thousands of copies never wake a body or a shine.
    activeTpl.Strip();
    inactiveTpl.Strip();
    if (baked) {
        // Straight into the static batch: the parts of each model where a
        // copy would stand, no object made.
        auto partsOf = [](const RuntimeTemplate& tpl) {
            std::vector<engine::StaticPart> parts;
            // Cancels the working copy's own placement, leaving each part relative to the
            // product's root. With the root at (5, 0, 0) and a cap at (5, 1, 0), the cap is stored
            // at (0, 1, 0).
            const engine::Matrix4x4 toProduct = glm::inverse(tpl.TR->LocalToWorldMatrix());
            for (engine::MeshRenderer* r : tpl.GO->GetComponentsInChildren<engine::MeshRenderer>()) {
                auto* filter = r->GetGameObject().GetComponent<engine::MeshFilter>();
                // Hidden renderers and those without a mesh would add nothing to see, so they give
                // no part.
                if (!r->Enabled() || !filter || !filter->SharedMesh()) continue;
                engine::StaticPart p;
                p.mesh = filter->SharedMesh();
                p.materials = r->SharedMaterials();
                p.world = toProduct * r->GetTransform().LocalToWorldMatrix();
                p.layer = r->GetGameObject().Layer();
                p.castShadows = r->CastShadows();
                p.receiveShadows = r->ReceiveShadows();
                parts.push_back(std::move(p));
            }
            return parts;
        };
        // Gathered once per template and reused for every slot.
        const std::vector<engine::StaticPart> activeParts = partsOf(activeTpl), inactiveParts = partsOf(inactiveTpl);
        ForEach(*spline, _productDistance, Pattern, [&](int, char symbol, const engine::SplineSample& sample) {
            if (symbol == ' ') return;
            const bool dash = symbol == '-';
            engine::Vector3 position, scale;
            engine::Quaternion rotation;
            place(dash ? inactiveTpl : activeTpl, sample, position, scale, rotation);
            // Scale applies first, then rotation, then position, matching what a transform with
            // these values would give.
            const engine::Matrix4x4 world = glm::translate(engine::Matrix4x4(1.f), position) * glm::mat4_cast(rotation) *
                                            glm::scale(engine::Matrix4x4(1.f), scale);
            for (const engine::StaticPart& part : dash ? inactiveParts : activeParts) {
                baked->push_back(part);
                // Only the pushed copy is changed; the stored part stays relative for the next
                // slot. A cap at (0, 1, 0) in an unrotated, unscaled slot at (2, 0, 3) ends at (2,
                // 1, 3).
                baked->back().world = world * part.world;
            }
        });
        activeTpl.Destroy();
        inactiveTpl.Destroy();
        return;
    }

    ForEach(*spline, _productDistance, Pattern, [&](int i, char symbol, const engine::SplineSample& sample) {
        if (symbol == ' ') return;
        const RuntimeTemplate& tpl = symbol == '-' ? inactiveTpl : activeTpl;
        // Made under the shelf so the copy belongs to the level's scene.
        RuntimeTemplate copy = tpl.Duplicate(&shelf);
        copy.GO->SetName(engine::Format("Product ({0})", i));
        // Detached before it is placed, so the local scale set below is also the world scale and
        // the shelf's own scale doesn't distort it.
        copy.TR->SetParent(nullptr, false);
        engine::Vector3 position, scale;
        engine::Quaternion rotation;
        place(tpl, sample, position, scale, rotation);
        copy.TR->SetPosition(position);
        copy.TR->SetLocalScale(scale);
        copy.TR->SetRotation(rotation);
        // Comes last, because it moves the copy under the static root while keeping the world
        // placement just set.
        copy.SetStatic(staticObjectRoot);
    });

    activeTpl.Destroy();
    inactiveTpl.Destroy();
}

} // namespace game
