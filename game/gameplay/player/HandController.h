#pragma once
// Moves the two hand targets of the runner's arm rig: the nearer hand reaches
// for the nearest collectable product within reach (or else for the shelf
// within reach), the other stays at rest. Reach is this object's trigger.
//
// Template fields: "_leftHandTarget", "_rightHandTarget" (transforms),
// "_interpSpeed" (units per second), "_shelfReach" (how far from its rest a
// hand goes to touch the shelf; 0: however far the shelf is).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class HandController : public engine::Behaviour {
    ENGINE_TYPE(HandController)

public:
    static void Reflect(engine::Reflector& r);

    // The product has been taken: it is out of reach from now on.
    void OnProductCollected(engine::Transform& product);

    bool LeftHandOnShelf() const { return _leftHandOnShelf; }
    bool RightHandOnShelf() const { return _rightHandOnShelf; }
    size_t ReachableCount() const { return _collectableTransforms.size(); }
    engine::Transform* ClosestShelf() const { return _closestShelf.Get(); }
    void SetShelfReach(float metres) { _shelfReach = metres; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<engine::Transform> _leftHandTarget;
    engine::Ref<engine::Transform> _rightHandTarget;
    float _interpSpeed = 3.f;
    float _shelfReach = 0.f;
    std::vector<engine::Ref<engine::Transform>> _collectableTransforms;
    engine::Ref<engine::Transform> _closestShelf;
    engine::Ref<engine::Transform> _handsParent;
    engine::Vector3 _lhDefaultLocPos{0.f};
    engine::Vector3 _rhDefaultLocPos{0.f};
    bool _leftHandOnShelf = false;
    bool _rightHandOnShelf = false;
};

} // namespace game
