/*
 * Turns one hit by the runner into a shopper's fall. OnCollidePlayer runs the whole sequence: it
 * clears the upright collider and shadow, starts the ragdoll through the model found in Awake,
 * halts the spline follower, then plays the effects and throws the loose bodies. The runner's
 * forward axis gives the direction for both the ragdoll and the loose bodies. Missing optional
 * parts are skipped one by one, so the rest of the reaction still plays.
 */
#include "game/gameplay/obstacles/ObstacleCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/obstacles/EffectSpawner.h"
#include "game/gameplay/obstacles/NPCModelController.h"
#include "game/services/Sound.h"

namespace game {

using engine::Vector3;
namespace Vec3 = engine::Vec3;

void ObstacleCharacter::Reflect(engine::Reflector& r) {
    r.Field("_isActualCharacter", &ObstacleCharacter::_isActualCharacter)
        .Field("_vfxPool", &ObstacleCharacter::_vfxPool)
        .Field("_vfxPivot", &ObstacleCharacter::_vfxPivot)
        .Field("_shadow", &ObstacleCharacter::_shadow)
        .Field("_additionalRigidbodies", &ObstacleCharacter::_additionalRigidbodies)
        .Field("_characterForceAmount", &ObstacleCharacter::_characterForceAmount)
        .Field("_otherForcesAmount", &ObstacleCharacter::_otherForcesAmount);
}
ENGINE_COMPONENT(ObstacleCharacter, BaseObstacle)

void ObstacleCharacter::Awake() {
    _model = engine::Ref<NPCModelController>(GetComponentInChildren<NPCModelController>(true));
    _collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void ObstacleCharacter::OnCollidePlayer(PlayerCharacter& playerCharacter) {
    // Ragdollize switches on the colliders of the bones, so the upright one must be out of their
    // way by then.
    if (_collider) _collider->SetEnabled(false);
    if (_shadow) _shadow->SetActive(false);
    Ragdollize(playerCharacter.GetTransform().Forward());
    if (auto* follower = GetComponent<engine::SplineFollower>()) follower->SetFollow(false);
    PlayVFX();
    PlaySFX();
    ApplyForceForAdditionalRigidbodies(playerCharacter);
}

void ObstacleCharacter::Ragdollize(const Vector3& point) {
    if (_model) _model->EnableRagdoll(point, _characterForceAmount);
}

void ObstacleCharacter::PlayVFX() {
    if (_vfxPool.empty()) return;
    // The index relies on Random::Range leaving out its upper bound: a pool of 3 may give 0, 1 or
    // 2.
    const engine::GameObject* effect = _vfxPool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_vfxPool.size())))].Get();
    if (!effect) return;
    Vector3 at = _vfxPivot ? _vfxPivot->Position() : GetTransform().Position();
    EffectSpawner::Spawn(effect, at, effect->GetTransform().Rotation());
}

void ObstacleCharacter::PlaySFX() {
    if (_isActualCharacter) Sound::PlayRandomBySuffix("CharGrunt", 3);
    Sound::PlayRandomBySuffix("Impact", 3);
}

void ObstacleCharacter::ApplyForceForAdditionalRigidbodies(PlayerCharacter& collidedCharacter) {
    Vector3 forward = collidedCharacter.GetTransform().Forward();
    for (const auto& body : _additionalRigidbodies) {
        if (!body) continue;
        // The lift is the same for each body; the random turn after it makes them part ways.
        Vector3 direction = Vec3::RotateTowards(forward, Vec3::up, 15.f, 0.f);
        direction = Vec3::RotateTowards(direction, engine::Random::InsideUnitSphere(), 30.f, 0.f);
        Vector3 v = direction * _otherForcesAmount;
        // A kinematic body ignores forces, so it is made dynamic before the push.
        body->SetIsKinematic(false);
        body->AddForce(v, engine::ForceMode::VelocityChange);
        // Normalising keeps the spin equally strong whatever `_otherForcesAmount` is.
        body->AddTorque(Vec3::Normalized(v) * 360.f, engine::ForceMode::VelocityChange);
    }
}

} // namespace game
