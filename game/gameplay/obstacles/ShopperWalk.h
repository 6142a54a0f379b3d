#pragma once
// A shopper browsing the aisle: walks its short path (the spline follower on
// the same object, bound to the path object above it) at a stroll, stops at
// each end for a look at the shelves, turns round and walks back. The model
// plays its walk while the shopper moves and idles while it stands. A hit
// ends the walk for good: the follower stops and the shopper is left to its
// ragdoll.
//
// Far down the aisle a shopper stands until the camera comes within
// `_wakeDistance` (a moving body is sent to the GPU anew every frame; a
// still one is not); from then on it walks. The distance is well beyond
// what the runner can reach before it: everything the runner meets is
// already walking.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class SplineFollower;
}

namespace game {

class BaseObstacle;
class NPCModelController;

class ShopperWalk : public engine::Behaviour {
    ENGINE_TYPE(ShopperWalk)

public:
    static void Reflect(engine::Reflector& r);

    bool IsAwake() const { return _awake; }
    bool IsWalking() const { return _walking; }
    bool IsStopped() const { return _stopped; }
    // Where the shopper will be `seconds` from now if nothing hits it: along
    // its path, with the pauses at the ends (what someone watching it walk
    // would expect).
    engine::Vector3 PredictPosition(float seconds) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool CameraNear() const;
    void Wake();
    void SetWalking(bool walking);
    void Face(const engine::Vector3& direction, float maxDegrees);

    float _speed = 1.f;      // metres per second
    float _pause = 1.5f;     // seconds at each end of the path
    float _turnSpeed = 300.f; // degrees per second
    float _wakeDistance = 35.f; // metres from the camera

    engine::Ref<engine::SplineFollower> _follower;
    engine::Ref<BaseObstacle> _obstacle;
    engine::Ref<NPCModelController> _model;
    float _pauseLeft = 0.f;
    int _direction = 1; // -1 on the way back
    bool _awake = false;
    bool _walking = false;
    bool _stopped = false;
};

} // namespace game
