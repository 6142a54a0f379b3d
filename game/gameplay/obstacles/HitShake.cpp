/*
 * Asks the camera rig's feedbacks, looked up anew on every call, to shake.
 */
#include "game/gameplay/obstacles/HitShake.h"

#include "game/camera/CameraFeedbacks.h"
#include "game/camera/CameraManager.h"

namespace game {

void HitShake::Play() {
    if (CameraFeedbacks* feedbacks = CameraManager::Feedbacks()) feedbacks->Shake();
}

} // namespace game
