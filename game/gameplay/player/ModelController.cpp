/*
 * Finds the animator and passes the run, win and lose states to it through parameter names hashed
 * once at static initialisation. Init must come first: with no animator held, the state calls do
 * nothing.
 */
#include "game/gameplay/player/ModelController.h"

#include "engine/core/Reflection.h"

#include "engine/anim/Animator.h"

namespace game {

ENGINE_COMPONENT(ModelController, engine::Behaviour)

const int ModelController::RUN = engine::Animator::StringToHash("Run");
const int ModelController::LOSE = engine::Animator::StringToHash("Lose");
const int ModelController::WIN = engine::Animator::StringToHash("Win");

// PlayerCharacter::Start calls this before its own Launch, so the run switch set there finds an
// animator.
void ModelController::Init() {
    auto* animator = GetComponent<engine::Animator>();
    // A controller placed on the rig's root drives the rig's model below it.
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    _animator = engine::Ref<engine::Animator>(animator);
}

void ModelController::SetRunState(bool isRunning) {
    if (_animator) _animator->SetBool(RUN, isRunning);
}

void ModelController::Lose() {
    if (_animator) _animator->SetTrigger(LOSE);
}

void ModelController::Win() {
    if (_animator) _animator->SetTrigger(WIN);
}

} // namespace game
