#pragma once
// The rig's camera feedbacks: the shake played when the runner hits something.
#include "engine/core/Behaviour.h"

namespace engine {
class FeedbackPlayer;
}

namespace game {

class CameraFeedbacks final : public engine::Behaviour {
    ENGINE_TYPE(CameraFeedbacks)

public:
    static void Reflect(engine::Reflector& r);
    // Plays the shake feedback, if one is assigned.
    void Shake();

private:
    engine::Ref<engine::FeedbackPlayer> _shake;
};

} // namespace game
