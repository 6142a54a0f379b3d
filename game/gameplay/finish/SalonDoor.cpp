/*
 * Awake caches the animator and collider found on the same object, and the trigger handler uses
 * whichever of them exists, so either may be absent.
 */
#include "game/gameplay/finish/SalonDoor.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace game {

const int SalonDoor::IS_OPEN = engine::Animator::StringToHash("IsOpen");

void SalonDoor::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(SalonDoor, engine::Behaviour)

void SalonDoor::Awake() {
    _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    _collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void SalonDoor::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (_animator) _animator->SetTrigger(IS_OPEN);
    // Other colliders have returned above, so only the runner's touch disarms the door.
    if (_collider) _collider->SetEnabled(false);
}

} // namespace game
