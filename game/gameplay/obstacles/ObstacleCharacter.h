#pragma once
// A shopper on the track (or an upright object that falls like one). Hit by
// the runner it drops its collider and shadow, goes limp as a ragdoll pushed
// along the runner's way, stops walking, flings off what it carried, and
// plays a hit effect, a grunt (people only) and an impact.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/gameplay/obstacles/BaseObstacle.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class NPCModelController;

class ObstacleCharacter : public BaseObstacle {
    ENGINE_TYPE(ObstacleCharacter)

public:
    static void Reflect(engine::Reflector& r);

    void OnCollidePlayer(PlayerCharacter& playerCharacter) override;

    // `point` is the direction of the push (zero: fall limp without one).
    void Ragdollize(const engine::Vector3& point);
    void PlayVFX();
    void PlaySFX();
    void ApplyForceForAdditionalRigidbodies(PlayerCharacter& collidedCharacter);

    NPCModelController* Model() const { return _model.Get(); }

protected:
    void Awake() override;

private:
    bool _isActualCharacter = true;
    std::vector<engine::Ref<engine::GameObject>> _vfxPool;
    engine::Ref<engine::Transform> _vfxPivot;
    engine::Ref<engine::GameObject> _shadow;
    std::vector<engine::Ref<engine::Rigidbody>> _additionalRigidbodies;
    float _characterForceAmount = 8.5f;
    float _otherForcesAmount = 8.5f;
    engine::Ref<NPCModelController> _model;
    engine::Ref<engine::Collider> _collider;
};

} // namespace game
