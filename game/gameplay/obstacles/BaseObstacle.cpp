/*
 * Trigger and collision contacts both go to PerformCollision, which looks for a PlayerCharacter on
 * the tagged collider or its parents. It runs the obstacle's own hook, notifies the character,
 * then marks the obstacle as used and plays the shake.
 */
#include "game/gameplay/obstacles/BaseObstacle.h"

#include "engine/core/Reflection.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/gameplay/obstacles/HitShake.h"
#include "game/gameplay/player/PlayerCharacter.h"

namespace game {

void BaseObstacle::Reflect(engine::Reflector& r) { r.Field("_damagePercent", &BaseObstacle::_damagePercent); }
ENGINE_COMPONENT(BaseObstacle, engine::Behaviour)

void BaseObstacle::OnTriggerEnter(engine::Collider& other) { PerformCollision(other); }

void BaseObstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) PerformCollision(*collision.collider);
}

void BaseObstacle::PerformCollision(engine::Collider& other) {
    if (IsCollided || !other.CompareTag("Player")) return;
    PlayerCharacter* character = other.GetComponentInParent<PlayerCharacter>();
    // A tagged collider without a character leaves the obstacle armed, so the hit is not used up.
    if (!character) return;
    OnCollidePlayer(*character);
    character->NotifyCollideObstacle(*this);
    IsCollided = true;
    HitShake::Play();
}

} // namespace game
