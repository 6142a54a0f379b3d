#pragma once
// The runner's hit feedback (particles, camera shake, haptics).
//
// Template fields: "_hitFeedbacks" (a FeedbackPlayer).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class FeedbackPlayer;
}

namespace game {

class PlayerFeedbacks : public engine::Behaviour {
    ENGINE_TYPE(PlayerFeedbacks)

public:
    static void Reflect(engine::Reflector& r);
    void PlayHit(const engine::Vector3& position);

private:
    engine::Ref<engine::FeedbackPlayer> _hitFeedbacks;
};

} // namespace game
