/*
 * Takes a product from the shelf to the runner and later lets it go. Awake remembers the resting
 * scale and model offset, Interact marks the product collected and hands it to the runner, and
 * Drop or DropWithoutForce detaches it again. The two flags are only ever set here, so once taken
 * or dropped the product refuses further interaction.
 */
#include "game/gameplay/shelves/CollectableProduct.h"

#include "engine/core/Reflection.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/player/PlayerCharacter.h"

namespace game {

void CollectableProduct::Reflect(engine::Reflector& r) {
    r.Field("_dropImpulse", &CollectableProduct::_dropImpulse)
        .Field("_dropUpwardsImpulse", &CollectableProduct::_dropUpwardsImpulse)
        .Field("_dropAngleVelocity", &CollectableProduct::_dropAngleVelocity);
}
ENGINE_COMPONENT(CollectableProduct, BaseProduct)

void CollectableProduct::Awake() {
    _col = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    _rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    _mesh = engine::Ref<engine::MeshFilter>(GetComponentInChildren<engine::MeshFilter>(true));
    _shine = engine::Ref<engine::ParticleSystem>(GetComponentInChildren<engine::ParticleSystem>(true));
    // World scale, because Drop writes it back once the object has no parent and local scale
    // equals world scale.
    _initialScale = GetTransform().LossyScale();
    if (_mesh) _initialMeshPos = _mesh->GetTransform().LocalPosition();
}

bool CollectableProduct::CanInteract() const {
    if (IsCollected || IsDropped) return false;
    return Enabled();
}

void CollectableProduct::Interact(PlayerCharacter& character) {
    if (_shine) _shine->Stop(true);
    // Set before the runner is told, so CanInteract already answers false while CollectProduct
    // runs.
    IsCollected = true;
    TakeOffShelf();
    _collectedBy = engine::Ref<PlayerCharacter>(&character);
    CenterObject();
    character.CollectProduct(*this);
}

void CollectableProduct::AdoptShine(engine::ParticleSystem& shine) {
    shine.GetTransform().SetParent(&GetTransform(), true);
    _shine = engine::Ref<engine::ParticleSystem>(&shine);
}

engine::ParticleSystem* CollectableProduct::ReleaseShine() {
    engine::ParticleSystem* shine = _shine.Get();
    // Only the reference is cleared; the particle object stays a child here until the caller moves
    // it.
    _shine.Reset();
    return shine;
}

void CollectableProduct::CenterObject() {
    if (!_mesh || !_mesh->SharedMesh()) return;
    // A bounds centre of (0, 0.5, 0) puts the model at (0, -0.5, 0), which cancels the offset as
    // long as the model has no rotation or scale of its own.
    _mesh->GetTransform().SetLocalPosition(-_mesh->SharedMesh()->GetBounds().center);
}

void CollectableProduct::Drop() {
    if (IsDropped) return;
    IsDropped = true;
    GetTransform().SetParent(nullptr, true);
    GetTransform().SetLocalScale(_initialScale);
    if (_mesh) _mesh->GetTransform().SetLocalPosition(_initialMeshPos);
    if (_col) _col->SetEnabled(true);
    if (_rb) {
        // Must come before the push: a kinematic body does not respond to forces.
        _rb->SetIsKinematic(false);
        float r1 = engine::Random::Value();
        float r2 = engine::Random::Value();
        // With both factors at 0.5 and the default impulses of 4, the upward part is 2 and the
        // random part at most 2 units per second.
        engine::Vector3 push = r1 * engine::Random::InsideUnitSphere() * _dropImpulse +
                               engine::Vec3::up * (r2 * _dropUpwardsImpulse);
        _rb->AddForce(push, engine::ForceMode::VelocityChange);
        engine::Vector3 spinDir = engine::Random::InsideUnitSphere();
        float r3 = engine::Random::Value();
        // Degrees per second in the design, radians per second for the body.
        _rb->AddTorque(spinDir * (r3 * glm::radians(_dropAngleVelocity)), engine::ForceMode::VelocityChange);
    }
}

void CollectableProduct::DropWithoutForce() {
    // Also turns a later Drop into a no-op, so the thrower's push is not mixed with a random one.
    IsDropped = true;
    GetTransform().SetParent(nullptr, true);
}

} // namespace game
