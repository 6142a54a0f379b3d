#pragma once
// The shopper waiting behind the checkout: the first thrown product that
// touches it knocks it over (limp, without a push), with the shopper's hit
// effect and sounds. For the runner it stays an ordinary ground obstacle.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
struct Collision;
} // namespace engine

namespace game {

class ObstacleCharacter;

class VictoryGuy : public engine::Behaviour {
    ENGINE_TYPE(VictoryGuy)

public:
    static void Reflect(engine::Reflector& r);

    bool IsRagdolled() const { return _ragdolled; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Products whose colliders are triggers reach it this way.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void HitBy(engine::Collider& other);

    engine::Ref<ObstacleCharacter> _character;
    engine::Ref<engine::Collider> _col;
    bool _ragdolled = false;
};

} // namespace game
