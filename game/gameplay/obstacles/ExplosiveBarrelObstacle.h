#pragma once
// A barrel that blows up when the runner hits it: a blast sound, the
// explosion effect a unit above it, and the barrel is gone. The hit still
// costs the runner its share of products.
#include "engine/core/Object.h"
#include "game/gameplay/obstacles/BaseObstacle.h"

namespace engine {
class GameObject;
}

namespace game {

class ExplosiveBarrelObstacle : public BaseObstacle {
    ENGINE_TYPE(ExplosiveBarrelObstacle)

public:
    static void Reflect(engine::Reflector& r);

    void OnCollidePlayer(PlayerCharacter& playerCharacter) override;

private:
    engine::Ref<engine::GameObject> _vfx;
};

} // namespace game
