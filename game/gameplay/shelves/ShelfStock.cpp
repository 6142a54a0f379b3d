/*
 * Keeps a shelf's products as slots that are either drawn from shared mesh parts, standing as full
 * scene objects, or taken for good. Begin has to run before AddSlot, because a slot's box and
 * shine come from the templates it stores. Feel then moves slots between the states through Make
 * and Restock, while Collect draws just the stocked ones. Each change of state sets _boundsDirty,
 * and the two merged boxes are rebuilt at the next Feel or WorldBounds call.
 */
#include "game/gameplay/shelves/ShelfStock.h"

#include "engine/core/Reflection.h"

#include "engine/core/Instantiate.h"
#include "engine/core/StringFormat.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/shelves/BaseProduct.h"
#include "game/gameplay/shelves/CollectableProduct.h"

namespace game {

ENGINE_COMPONENT(ShelfStock, engine::Renderer)

namespace {

// Moves each face out by the given distance, so a box 1 m wide grown by 1 becomes 3 m wide.
engine::Bounds Grown(const engine::Bounds& b, float by) { return engine::Bounds(b.center, b.Size() + engine::Vector3(2.f * by)); }

// The gap is measured per axis: at distance 1 a sensor 0.9 m off on both x and z counts as near,
// though the straight gap is about 1.27 m. With no sensors nothing is near.
bool NearAny(const engine::Bounds& b, const std::vector<engine::Bounds>& sensors, float distance) {
    const engine::Bounds grown = Grown(b, distance);
    for (const engine::Bounds& s : sensors)
        if (grown.Intersects(s)) return true;
    return false;
}

} // namespace

ShelfStock::~ShelfStock() = default;

// Flattens a template into what Collect needs to draw it without a scene object. The mesh and
// material pointers are plain ones that own nothing.
std::vector<ShelfStock::Part> ShelfStock::PartsOf(const RuntimeTemplate& tpl) {
    std::vector<Part> parts;
    if (!tpl.GO) return parts;
    // Cancels the template's own placement: for an unrotated, unscaled template at x = 5, a mesh
    // at x = 5.2 gets a local offset of 0.2.
    const engine::Matrix4x4 toProduct = glm::inverse(tpl.TR->LocalToWorldMatrix());
    for (engine::MeshRenderer* r : tpl.GO->GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Mesh* mesh = r->DrawnMesh();
        if (!r->Enabled() || !mesh || mesh->IndexCount() == 0) continue;
        Part p{mesh, {}, toProduct * r->GetTransform().LocalToWorldMatrix()};
        for (const auto& m : r->SharedMaterials()) p.materials.push_back(m ? m.get() : engine::Material::Default().get());
        // Collect adds one draw per material, so an empty list would leave this mesh undrawn.
        if (p.materials.empty()) p.materials.push_back(engine::Material::Default().get());
        parts.push_back(std::move(p));
    }
    return parts;
}

// The owner references stand beside the template structs so that Make and OnDestroy can tell
// whether the objects still exist.
void ShelfStock::Begin(RuntimeTemplate active, RuntimeTemplate inactive, engine::GameObject* shineTemplate) {
    _active = active;
    _inactive = inactive;
    _activeOwner = engine::Ref<engine::GameObject>(active.GO);
    _inactiveOwner = engine::Ref<engine::GameObject>(inactive.GO);
    _shineTemplate = engine::Ref<engine::GameObject>(shineTemplate);
    _activeParts = PartsOf(_active);
    _inactiveParts = PartsOf(_inactive);
    auto box = [](const std::vector<Part>& parts) {
        engine::Bounds b;
        bool first = true;
        for (const Part& p : parts) {
            engine::Bounds pb = p.mesh->GetBounds().Transformed(p.local);
            // The first box is copied, not merged, because merging into the default box would
            // stretch the result toward it.
            if (first) b = pb;
            else b.Encapsulate(pb);
            first = false;
        }
        return b;
    };
    _activeBox = box(_activeParts);
    _inactiveBox = box(_inactiveParts);
    // Slots draw with the products' own shadow switches (the pooled look).
    SetCastShadows(true);
    SetReceiveShadows(true);
}

void ShelfStock::AddSlot(int index, bool collectable, const engine::Vector3& position, const engine::Quaternion& rotation,
                         const engine::Vector3& scale) {
    Slot s;
    s.index = index;
    s.collectable = collectable;
    s.position = position;
    s.rotation = rotation;
    s.scale = scale;
    // Scale applies first, then rotation, then translation, so the position itself is not scaled.
    // Make gives a real product the same three values, which keeps the swap in place.
    s.world = glm::translate(engine::Matrix4x4(1.f), position) * glm::mat4_cast(rotation) *
              glm::scale(engine::Matrix4x4(1.f), scale);
    s.bounds = (collectable ? _activeBox : _inactiveBox).Transformed(s.world);
    if (collectable && _shineTemplate) {
        // Placed as the shine of a product standing in the slot would be.
        engine::Transform& shelf = GetTransform();
        const engine::Transform& local = _shineTemplate->GetTransform();
        engine::GameObject* shine = engine::Instantiate(*_shineTemplate, &shelf, false);
        engine::Transform& t = shine->GetTransform();
        t.SetPosition(engine::Vector3(s.world * engine::Vector4(local.LocalPosition(), 1.f)));
        t.SetRotation(rotation * local.LocalRotation());
        // The shine hangs under the shelf, so the shelf's world scale is divided out: with a shelf
        // scale of 2 and the other scales at 1, the local scale is 0.5 and the shine keeps its
        // size.
        t.SetLocalScale(scale * local.LocalScale() / shelf.LossyScale());
        s.shine = engine::Ref<engine::ParticleSystem>(shine->GetComponent<engine::ParticleSystem>());
    }
    _slots.push_back(std::move(s));
    _boundsDirty = true;
}

// The argument is a position in _slots, not the pattern number in Slot::index, and one out of
// range throws. A live slot returns the product it already has, and a taken one returns null. If
// the template is gone the result is null and the slot stays stocked.
BaseProduct* ShelfStock::Make(size_t index) {
    Slot& slot = _slots.at(index);
    if (slot.state != SlotState::Stocked) return slot.product.Get();
    const RuntimeTemplate& tpl = slot.collectable ? _active : _inactive;
    if (!(slot.collectable ? _activeOwner : _inactiveOwner)) return nullptr;
    // Made under the shelf so the copy belongs to the level's scene.
    engine::Transform& shelf = GetTransform();
    RuntimeTemplate copy = tpl.Duplicate(&shelf);
    copy.GO->SetName(engine::Format("Product ({0})", slot.index));
    // The slot's values are world values, so they are set while the copy has no parent. Under a
    // shelf scaled by 2, a local scale of 1 would double the product; the last SetParent keeps the
    // world placement.
    copy.TR->SetParent(nullptr, false);
    copy.TR->SetPosition(slot.position);
    copy.TR->SetLocalScale(slot.scale);
    copy.TR->SetRotation(slot.rotation);
    copy.TR->SetParent(&shelf, true);
    auto* product = copy.GO->GetComponent<BaseProduct>();
    if (auto* collectable = dynamic_cast<CollectableProduct*>(product); collectable && slot.shine)
        collectable->AdoptShine(*slot.shine);
    slot.shine.Reset();
    slot.product = engine::Ref<BaseProduct>(product);
    slot.state = SlotState::Live;
    _boundsDirty = true;
    return product;
}

// Expects a live slot whose product still exists, which Feel checks before calling.
void ShelfStock::Restock(Slot& slot) {
    BaseProduct* product = slot.product.Get();
    if (auto* collectable = dynamic_cast<CollectableProduct*>(product)) {
        if (engine::ParticleSystem* shine = collectable->ReleaseShine()) {
            // Moved back under the shelf before the product is destroyed, so that the shine does
            // not go with it.
            shine->GetTransform().SetParent(&GetTransform(), true);
            slot.shine = engine::Ref<engine::ParticleSystem>(shine);
        }
    }
    engine::World::Destroy(&product->GetGameObject());
    slot.product.Reset();
    slot.state = SlotState::Stocked;
    _boundsDirty = true;
}

void ShelfStock::Feel(const std::vector<engine::Bounds>& sensors) {
    if (_boundsDirty) RefreshBounds();
    bool live = false;
    for (const Slot& s : _slots) live = live || s.state == SlotState::Live;
    // The merged box spares the slot loop for shelves out of reach. A live product rules out this
    // shortcut, since it may have to go back or be marked as taken even when the sensors have
    // left.
    if (!live && !NearAny(_reachBounds, sensors, MAKE_DISTANCE)) return;
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (slot.state == SlotState::Stocked) {
            if (NearAny(slot.bounds, sensors, MAKE_DISTANCE)) Make(i);
            continue;
        }
        if (slot.state != SlotState::Live) continue;
        BaseProduct* product = slot.product.Get();
        if (!product || !product->CanInteract()) {
            // Collected or thrown: a product of its own from now on.
            slot.state = SlotState::Taken;
            slot.product.Reset();
            _boundsDirty = true;
            continue;
        }
        // The restock distance is larger than the make distance so that a slot does not flip back
        // and forth: with a sensor 1.2 m away, a stocked slot stays stocked and a live one stays
        // live.
        if (NearAny(slot.bounds, sensors, RESTOCK_DISTANCE)) continue;
        const engine::Transform& t = product->GetTransform();
        // Only a product still parented to the shelf and within a millimetre of its slot goes
        // back; one that was moved would visibly jump.
        if (t.Parent() == &GetTransform() && engine::Vec3::Distance(t.Position(), slot.position) < 1e-3f) Restock(slot);
    }
}

// A live product that can no longer be taken is left out even before Feel marks its slot as taken.
void ShelfStock::ForEachCollectable(const std::function<void(const engine::Vector3&)>& fn) const {
    for (const Slot& s : _slots) {
        if (!s.collectable) continue;
        if (s.state == SlotState::Stocked) fn(s.position);
        else if (s.state == SlotState::Live && s.product && s.product->CanInteract()) fn(s.product->GetTransform().Position());
    }
}

size_t ShelfStock::StockedCount() const {
    size_t n = 0;
    for (const Slot& s : _slots) n += s.state == SlotState::Stocked ? 1 : 0;
    return n;
}

// Live slots count toward the reach box but not the drawn box, as their products draw themselves.
// Taken slots count toward neither.
void ShelfStock::RefreshBounds() {
    bool anyDrawn = false, anyReach = false;
    for (const Slot& s : _slots) {
        if (s.state == SlotState::Taken) continue;
        if (!anyReach) _reachBounds = s.bounds;
        else _reachBounds.Encapsulate(s.bounds);
        anyReach = true;
        if (s.state != SlotState::Stocked) continue;
        if (!anyDrawn) _bounds = s.bounds;
        else _bounds.Encapsulate(s.bounds);
        anyDrawn = true;
    }
    // With nothing left to draw, a zero-size box at the shelf replaces the old one. This comes
    // before the reach box, which falls back to it.
    if (!anyDrawn) _bounds = engine::Bounds(GetTransform().Position(), engine::Vector3(0.f));
    if (!anyReach) _reachBounds = _bounds;
    _boundsDirty = false;
}

engine::Bounds ShelfStock::WorldBounds() const {
    // The cast lets a const query refresh the cached boxes; the slots themselves are not changed.
    if (_boundsDirty) const_cast<ShelfStock*>(this)->RefreshBounds();
    return _bounds;
}

namespace {
// Numbers each slot's drawn parts may take.
constexpr uint32_t PARTS_PER_SLOT = 64;
} // namespace

void ShelfStock::Collect(engine::DrawList& out, const engine::Camera&) {
    const engine::Frustum* frustum = out.ViewFrustum();
    // Each product's parts keep one number from frame to frame, so the
    // renderer draws the stock in the same order and resends nothing.
    uint32_t part = 0;
    for (const Slot& s : _slots) {
        const auto& parts = s.collectable ? _activeParts : _inactiveParts;
        if (s.state != SlotState::Stocked || (frustum && !frustum->Intersects(s.bounds))) {
            // A skipped slot still uses up its numbers: the third slot starts at 128 whether or
            // not the first two are drawn.
            part += PARTS_PER_SLOT;
            continue;
        }
        uint32_t k = part;
        for (const Part& p : parts) {
            const engine::Matrix4x4 m = s.world * p.local;
            // Each mesh and material pair takes one number, so a product must stay within
            // PARTS_PER_SLOT pairs or its numbers run into the next slot's range.
            for (engine::Material* mat : p.materials) out.Add(p.mesh, mat, m, this, k++);
        }
        part += PARTS_PER_SLOT;
    }
}

void ShelfStock::OnDestroy() {
    Renderer::OnDestroy();
    // The part lists go first, since their plain pointers were gathered from the templates
    // destroyed below.
    _activeParts.clear();
    _inactiveParts.clear();
    // The working templates may be gone already (the whole world cleared).
    for (engine::Ref<engine::GameObject>* t : {&_activeOwner, &_inactiveOwner, &_shineTemplate})
        if (*t) engine::World::DestroyImmediate(t->Get());
    _active = RuntimeTemplate();
    _inactive = RuntimeTemplate();
}

} // namespace game
