#pragma once
// A product the runner collects: its hand sensors take it, it flies into the
// cart onto the pile, and an obstacle may knock it out again, after which it
// is a free rigid body on the floor. Untouched, it shines.
//
// Template fields: "_dropImpulse", "_dropUpwardsImpulse" (units per second),
// "_dropAngleVelocity" (degrees per second). The object carries a collider
// and a rigid body (kinematic until dropped); the model is the first mesh
// below it, the shine the first particle system below it.
#include "engine/math/Math.h"
#include "game/gameplay/shelves/BaseProduct.h"

namespace engine {
class Collider;
class Rigidbody;
class MeshFilter;
class ParticleSystem;
}

namespace game {

class CollectableProduct : public BaseProduct {
    ENGINE_TYPE(CollectableProduct)

public:
    static void Reflect(engine::Reflector& r);

    PlayerCharacter* CollectedBy() const { return _collectedBy.Get(); }
    bool IsCollected = false;
    bool IsDropped = false;

    bool CanInteract() const override;
    void Interact(PlayerCharacter& character) override;
    // Knocked out of the pile: falls free with a random push (once).
    void Drop();
    // Thrown at the finish: released where it is; the thrower pushes it.
    void DropWithoutForce();
    // Puts the model's centre on the object's origin, so the product turns and
    // scales about the middle of its model.
    void CenterObject();

    // A shine kept by its shelf while the product was still stock: it becomes
    // this product's own (a child of it, where it already is).
    void AdoptShine(engine::ParticleSystem& shine);
    // Hands the shine back (the product goes back into its shelf's stock).
    engine::ParticleSystem* ReleaseShine();

    engine::Rigidbody* Body() const { return _rb.Get(); }
    engine::MeshFilter* Model() const { return _mesh.Get(); }

    void Awake() override;

private:
    float _dropImpulse = 4.f;
    float _dropUpwardsImpulse = 4.f;
    float _dropAngleVelocity = 180.f;
    engine::Ref<PlayerCharacter> _collectedBy;
    engine::Ref<engine::Collider> _col;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::MeshFilter> _mesh;
    engine::Vector3 _initialScale{1.f};
    engine::Vector3 _initialMeshPos{0.f};
    engine::Ref<engine::ParticleSystem> _shine;
};

} // namespace game
