#pragma once
// Spins the coin icon beside the coins counter: a full turn with a scale
// punch, played again each time the shown amount changes. At rest from the
// start (the animation is completed at once when first active).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}

namespace game {

class CoinCamera : public engine::Behaviour {
    ENGINE_TYPE(CoinCamera)

public:
    static void Reflect(engine::Reflector& r);

    // Plays the spin again from its beginning.
    void RotateView();

    engine::Ref<engine::Transform> view;

protected:
    void Start() override;

private:
    engine::Sequence _animation;
};

} // namespace game
