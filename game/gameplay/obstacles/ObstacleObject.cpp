/*
 * Answers the runner's hit by freeing the stack's pieces, pushing them outward and playing a
 * single impact sound for the whole stack.
 */
#include "game/gameplay/obstacles/ObstacleObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/Sound.h"

namespace game {

void ObstacleObject::Reflect(engine::Reflector& r) { r.Field("_explosionImpulse", &ObstacleObject::_explosionImpulse); }
ENGINE_COMPONENT(ObstacleObject, BaseObstacle)

void ObstacleObject::OnCollidePlayer(PlayerCharacter&) { PlayCollideEffects(); }

void ObstacleObject::PlayCollideEffects() {
    engine::Vector3 centre = GetTransform().Position();
    for (engine::Transform* child : GetTransform().Children()) {
        auto* piece = child->GetGameObject().GetComponent<engine::Rigidbody>();
        if (!piece) continue;
        // A kinematic piece would ignore the explosion, so it is freed first. Children without a
        // rigid body were skipped above.
        piece->SetIsKinematic(false);
        piece->AddExplosionForce(_explosionImpulse, centre, EXPLOSION_RADIUS, 0.f, engine::ForceMode::VelocityChange);
    }
    Sound::PlayRandomBySuffix("Impact", 3);
}

} // namespace game
