#pragma once
// The untouched products of an active shelf, kept as one instance array:
// every slot is drawn through the renderer's instanced path and costs no
// scene object, rigid body or collider of its own. A slot becomes its full
// product (the template's components and body, placed as the slot is) as
// soon as one of the runner's hand sensors comes near it, so collecting,
// knocking off and the sensors work as before; a product the runner passed
// by untouched goes back into the array. A collectable slot keeps its shine
// as a small object of its own, which the product takes over when it is made.
//
// Filled by ProductShelf::ConstructProducts; kept up to date by the shelf
// bootstrap each physics step (Feel).
#include <functional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/shelves/ProductShelf.h"

namespace engine {
class Mesh;
class ParticleSystem;
}

namespace game {

class ShelfStock : public engine::Renderer {
    ENGINE_TYPE(ShelfStock)

public:
    static void Reflect(engine::Reflector& r) {}
    ~ShelfStock() override;

    // How near (metres, box to box) a sensor must come for a slot to become
    // a product, and how far it must be again for an untouched product to go
    // back into the array.
    static constexpr float MAKE_DISTANCE = 1.f;
    static constexpr float RESTOCK_DISTANCE = 1.5f;

    enum class SlotState { Stocked, Live, Taken };
    struct Slot {
        int index = 0;             // place in the pattern: the product is named "Product (index)"
        bool collectable = false;  // made from the active template
        engine::Vector3 position{0.f};
        engine::Quaternion rotation{1.f, 0.f, 0.f, 0.f};
        engine::Vector3 scale{1.f};
        engine::Matrix4x4 world{1.f};
        engine::Bounds bounds;     // world box around its model
        SlotState state = SlotState::Stocked;
        engine::Ref<BaseProduct> product;         // while Live
        engine::Ref<engine::ParticleSystem> shine; // collectables, until taken
    };

    // Takes over the working templates (their copies make the products) and
    // the shine template of the collectables (may be null).
    void Begin(RuntimeTemplate active, RuntimeTemplate inactive, engine::GameObject* shineTemplate);
    // One slot: `collectable` picks the active template.
    void AddSlot(int index, bool collectable, const engine::Vector3& position, const engine::Quaternion& rotation,
                 const engine::Vector3& scale);

    // The sensors' world boxes this step: slots near one become products,
    // untouched products far from all go back into the array.
    void Feel(const std::vector<engine::Bounds>& sensors);
    // A slot as a full product now (it must be Stocked); returns it.
    BaseProduct* Make(size_t slot);

    // Every collectable the runner could still take, in slot order: where it
    // stands (the product's position once it is one).
    void ForEachCollectable(const std::function<void(const engine::Vector3&)>& fn) const;

    const std::vector<Slot>& Slots() const { return _slots; }
    size_t StockedCount() const;

    engine::Bounds WorldBounds() const override;
    void Collect(engine::DrawList& out, const engine::Camera& camera) override;

protected:
    void OnDestroy() override;

private:
    struct Part {
        engine::Mesh* mesh;
        std::vector<engine::Material*> materials;
        engine::Matrix4x4 local; // relative to the product's own transform
    };
    static std::vector<Part> PartsOf(const RuntimeTemplate& tpl);
    void Restock(Slot& slot);
    void RefreshBounds();

    RuntimeTemplate _active, _inactive;
    engine::Ref<engine::GameObject> _activeOwner, _inactiveOwner, _shineTemplate;
    std::vector<Part> _activeParts, _inactiveParts;
    engine::Bounds _activeBox, _inactiveBox; // model boxes in the product's frame
    std::vector<Slot> _slots;
    engine::Bounds _bounds;      // stocked slots (what is drawn)
    engine::Bounds _reachBounds; // every slot not taken yet
    bool _boundsDirty = true;
};

} // namespace game
