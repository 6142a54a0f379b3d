#pragma once
// Animation driver of a shopper: picks its idle variant when first active,
// switches between the walk and the idle while the shopper strolls, and
// hands the body over to the ragdoll when the shopper is knocked over.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
}

namespace game {

class Ragdoll;

class NPCModelController : public engine::Behaviour {
    ENGINE_TYPE(NPCModelController)

public:
    static const int IDLE_INDEX;
    static const int WALK;
    static constexpr int IDLE_ANIMATIONS_COUNT = 1;

    static void Reflect(engine::Reflector& r);

    // Switches the animator off, then lets the ragdoll fall along `point`.
    void EnableRagdoll(const engine::Vector3& point, float strength);

    // The walk cycle while true, the idle while false.
    void SetWalking(bool walking);
    bool IsWalking() const { return _walking; }

    engine::Animator* GetAnimator() const { return _animator.Get(); }
    Ragdoll* GetRagdoll() const { return _ragdoll.Get(); }

protected:
    // Unset fields take the animator and ragdoll on the same object.
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Ragdoll> _ragdoll;
    bool _walking = false;
};

} // namespace game
