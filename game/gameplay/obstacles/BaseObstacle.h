#pragma once
// Base of the ground obstacles: the first touch by the runner costs it a
// share of its products and lets the obstacle react in its own way; later
// touches do nothing.
//
// Template fields: "_damagePercent" (share of the score destroyed, 0..1).
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerCharacter;

class BaseObstacle : public engine::Behaviour {
    ENGINE_TYPE(BaseObstacle)

public:
    static void Reflect(engine::Reflector& r);

    bool IsCollided = false;
    float DamagePercent() const { return _damagePercent; }
    void SetDamagePercent(float value) { _damagePercent = value; }

    // A contact with `other`: hits the runner if it is one and this obstacle
    // is still armed.
    void PerformCollision(engine::Collider& other);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    // The obstacle's own reaction to the hit, before the runner loses products.
    virtual void OnCollidePlayer(PlayerCharacter& playerCharacter) {}

private:
    float _damagePercent = 0.f;
};

} // namespace game
