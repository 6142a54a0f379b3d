#pragma once
// The camera rig "Main/CameraController": one virtual camera per level phase
// (start, play, finish), all following the runner's camera target, and the
// brain on the main camera blending between whichever is active. Created
// once at start-up and kept across scene changes.
//
// Start (the rig's first active frame) checks the phase cameras, finds the
// main camera and its brain, hands the window layer's canvas its camera and
// listens to the brain. Activation only switches camera objects on and off:
// the brain does the blending.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/camera/CameraGroupTargetParameters.h"
#include "game/camera/CameraItem.h"

namespace engine {
class Camera;
class CameraBrain;
class Canvas;
class TargetGroup;
class Transform;
class VirtualCamera;
} // namespace engine

namespace game {

class CameraController final : public engine::Behaviour {
    ENGINE_TYPE(CameraController)

public:
    static void Reflect(engine::Reflector& r);
    ~CameraController() override;

    // The canvas of the window layer, which draws through the rig's UI
    // camera. Set by whoever owns the windows; none: the rig leaves canvases alone.
    using CanvasLocator = std::function<engine::Canvas*()>;
    static void SetWindowCanvasLocator(CanvasLocator locator);

    void SetActive(CameraTypeEnum type);
    void SetActive(const CameraItem* cameraItem);
    // Every phase camera follows and looks at `target` from the next frame on.
    void SetTarget(engine::Transform* target);
    // Shows the phase's camera on the target from this very frame: targets
    // set at once, the camera snapped to them and the brain cutting rather
    // than blending. A level's start view uses it so its first drawn frame
    // already holds the runner and the cart.
    void CutTo(CameraTypeEnum type, engine::Transform* target);
    // Follows a weighted group; no parameters: weight 1 and radius 1 each.
    void SetTarget(const std::vector<engine::Transform*>& targetsTransforms,
                   const std::vector<CameraGroupTargetParameters>* parameters);
    // The rig's "TargetGroup" child, made on first use.
    engine::TargetGroup* GetTargetGroup();
    void ChangeSwitchCamera();
    void SetSwitchCamera(int index);

    engine::Camera* Main() const { return _main.Get(); }
    const CameraItem* ActiveCamera() const { return _activeCamera; }
    engine::Camera* UICamera() const { return _uiCamera.Get(); }
    engine::CameraBrain* Brain() const { return _brain.Get(); }
    const std::vector<CameraItem>& Cameras() const { return _cameras; }

    engine::Event<> OnCameraChanged;
    engine::Event<> OnCameraBlendEnded;

protected:
    void Start() override;
    void Update() override;

private:
    void DeactivateAll();
    void OnBrainCameraActivated(engine::VirtualCamera* incoming, engine::VirtualCamera* outgoing);
    engine::Routine SetTargetRoutine(engine::Ref<engine::Transform> target);
    engine::Routine RaiseBlendEndedAfter(double seconds);

    std::vector<CameraItem> _cameras;
    std::vector<CameraItem> _switchCameras;
    int _activeSwitchCamera = 0;
    engine::Ref<engine::Camera> _uiCamera;

    engine::Ref<engine::Camera> _main;
    const CameraItem* _activeCamera = nullptr;
    engine::Ref<engine::CameraBrain> _brain;
    std::vector<engine::Ref<engine::Camera>> _mainChildCameras;
    engine::Ref<engine::TargetGroup> _targetGroup;
    uint64_t _brainSubscription = 0;
    engine::RoutineHandle _setTargetRoutine;

    static CanvasLocator& WindowCanvasLocator();
};

} // namespace game
