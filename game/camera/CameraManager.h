#pragma once
// The game's way to the camera rig: made once at start-up from the template
// "Main/CameraController" (kept across scene changes), then asked to switch
// the phase view, to follow a target and to shake.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "game/camera/CameraGroupTargetParameters.h"
#include "game/camera/CameraItem.h"

namespace engine {
class Camera;
class TargetGroup;
class Transform;
} // namespace engine

namespace game {

class CameraController;
class CameraFeedbacks;

class CameraManager {
public:
    static constexpr const char* CONTROLLER_PATH = "Main/CameraController";

    static inline engine::Event<> OnCameraChanged;
    static inline engine::Event<> OnCameraBlendEnded;

    // Creates the rig if there is none and relays its events (once each).
    static void Init();
    static void Activate(CameraTypeEnum type);
    static void SetTarget(engine::Transform* target);
    // The phase's camera on the target at once, without a blend (a level's start view).
    static void CutTo(CameraTypeEnum type, engine::Transform* target);
    static void SetTarget(const std::vector<engine::Transform*>& targetsTransforms,
                          const std::vector<CameraGroupTargetParameters>* parameters = nullptr);
    static engine::Camera* Main();
    // The active camera's follow target, or its look-at target without one.
    static engine::Transform* GetTarget();
    static engine::TargetGroup* GetTargetGroup();
    static const CameraItem* GetActiveCamera();
    static CameraFeedbacks* Feedbacks();
    // How many camera shakes the rig has played since it was made (0 without a rig).
    static uint32_t ShakesPlayed();
    static CameraController* Controller();

private:
    static void LoadController();
    static void LoadFeedbacks();
    static CameraController& Require();
};

} // namespace game
