#pragma once
// Drives the runner's animator: the "Run" switch and the "Win" and "Lose"
// triggers.
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace game {

class ModelController : public engine::Behaviour {
    ENGINE_TYPE(ModelController)

public:
    static void Reflect(engine::Reflector& r) {}
    static const int RUN;
    static const int LOSE;
    static const int WIN;

    // Takes the animator of its own object (or else the first below it).
    void Init();
    void SetRunState(bool isRunning);
    void Lose();
    void Win();
    engine::Animator* GetAnimator() const { return _animator.Get(); }

private:
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
