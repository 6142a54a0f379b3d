#pragma once
// Spins the coin icon beside the coins counter: a full turn with a scale
// punch, kept after it ends so each refresh of the counter can replay it.
#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace game {

class CoinCamera : public engine::Behaviour {
    ENGINE_TYPE(CoinCamera)
public:
    static void Reflect(engine::Reflector& r);
    void RotateView();
    engine::Transform* View() const { return view.Get(); }

    engine::Ref<engine::Transform> view;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    engine::Sequence _animation;
};

} // namespace game
