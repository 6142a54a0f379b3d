#pragma once
// A breakable stack (boxes, cans, bottles): each direct child with a rigid
// body is a piece, inert until the runner hits the stack, then blown apart
// from the stack's centre.
#include "game/gameplay/obstacles/BaseObstacle.h"

namespace game {

class ObstacleObject : public BaseObstacle {
    ENGINE_TYPE(ObstacleObject)

public:
    static constexpr float EXPLOSION_RADIUS = 10.f;

    static void Reflect(engine::Reflector& r);

    void OnCollidePlayer(PlayerCharacter& playerCharacter) override;
    void PlayCollideEffects();

private:
    float _explosionImpulse = 10.f;
};

} // namespace game
