/*
 * Both contact callbacks feed HitBy, which reacts to a collider tagged Product and uses the
 * character and collider that Awake cached from the same object.
 */
#include "game/gameplay/finish/VictoryGuy.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/gameplay/obstacles/ObstacleCharacter.h"

namespace game {

void VictoryGuy::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(VictoryGuy, engine::Behaviour)

void VictoryGuy::Awake() {
    _character = engine::Ref<ObstacleCharacter>(GetComponent<ObstacleCharacter>());
    _col = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void VictoryGuy::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) HitBy(*collision.collider);
}

void VictoryGuy::OnTriggerEnter(engine::Collider& other) { HitBy(other); }

void VictoryGuy::HitBy(engine::Collider& other) {
    if (_ragdolled || !other.CompareTag("Product")) return;
    // Set before the reactions and whether or not a character was found, so a contact raised while
    // they run already meets a closed guard.
    _ragdolled = true;
    if (_character) {
        _character->Ragdollize(engine::Vec3::zero);
        _character->PlayVFX();
        _character->PlaySFX();
    }
    if (_col) _col->SetEnabled(false);
}

} // namespace game
