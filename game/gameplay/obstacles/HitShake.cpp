#include "game/gameplay/obstacles/HitShake.h"

// A tree without the camera rig (run-only tools) simply has no shake.
#ifdef TROLLEON_HAS_CAMERA_RIG
#include "game/camera/CameraFeedbacks.h"
#include "game/camera/CameraManager.h"
#endif

namespace game {

void HitShake::Play() {
#ifdef TROLLEON_HAS_CAMERA_RIG
    if (CameraFeedbacks* feedbacks = CameraManager::Feedbacks()) feedbacks->Shake();
#endif
}

} // namespace game
