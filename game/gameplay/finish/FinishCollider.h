#pragma once
// The finish line across the end of the track: the runner's first touch
// tells the level it has arrived; every later touch is ignored.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace game {

class Level;

class FinishCollider : public engine::Behaviour {
    ENGINE_TYPE(FinishCollider)

public:
    static void Reflect(engine::Reflector& r);

    bool WasPlayerTriggered() const { return _wasPlayerTriggered; }

protected:
    // Finds the level in the loaded scenes.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void FindLevel();

    engine::Ref<Level> _level;
    bool _wasPlayerTriggered = false;
};

} // namespace game
