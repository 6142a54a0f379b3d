/*
 * Starts the shake at the position of the feedback player's own object, so callers pass no place
 * and moving that object moves the shake.
 */
#include "game/camera/CameraFeedbacks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/fx/FeedbackPlayer.h"

namespace game {

void CameraFeedbacks::Reflect(engine::Reflector& r) { r.Field("_shake", &CameraFeedbacks::_shake); }
ENGINE_COMPONENT(CameraFeedbacks, engine::Behaviour)

void CameraFeedbacks::Shake() {
    if (engine::FeedbackPlayer* shake = _shake.Get()) shake->Play(shake->GetTransform().Position(), 1.f);
}

} // namespace game
