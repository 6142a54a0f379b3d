/*
 * Drives a shopper's animator until the ragdoll takes over. Awake fills in both parts, Start sets
 * the idle variant, and SetWalking keeps the flag and the animator's parameter in step. Each call
 * tests the part it uses, so a model without an animator or a ragdoll just skips that half.
 */
#include "game/gameplay/obstacles/NPCModelController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "game/gameplay/obstacles/Ragdoll.h"

namespace game {

const int NPCModelController::IDLE_INDEX = engine::Animator::StringToHash("IdleIndex");
const int NPCModelController::WALK = engine::Animator::StringToHash("Walk");

void NPCModelController::Reflect(engine::Reflector& r) {
    r.Field("_animator", &NPCModelController::_animator).Field("_ragdoll", &NPCModelController::_ragdoll);
}
ENGINE_COMPONENT(NPCModelController, engine::Behaviour)

void NPCModelController::Awake() {
    if (!_animator) _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!_ragdoll) _ragdoll = engine::Ref<Ragdoll>(GetComponent<Ragdoll>());
}

void NPCModelController::Start() {
    if (IDLE_ANIMATIONS_COUNT != 0 && _animator)
        _animator->SetInteger(IDLE_INDEX, engine::Random::Range(0, IDLE_ANIMATIONS_COUNT));
}

void NPCModelController::SetWalking(bool walking) {
    _walking = walking;
    if (_animator) _animator->SetBool(WALK, walking);
}

// The animator goes off first, as it would otherwise keep posing the bones that the ragdoll is
// about to make dynamic.
void NPCModelController::EnableRagdoll(const engine::Vector3& point, float strength) {
    if (_animator) _animator->SetEnabled(false);
    if (_ragdoll) _ragdoll->EnableRagdoll(point, strength);
}

} // namespace game
