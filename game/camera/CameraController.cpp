/*
 * Switches the rig's virtual cameras by turning their game objects on and off, and passes the
 * brain's activation event on to its own listeners. Start fills the main camera, brain and child
 * camera references that Update, CutTo and the event handler read later. Each activation, by phase
 * or by switch index, goes through a SetActive overload that turns the phase cameras off, turns
 * one on and remembers its item by address. Retargeting runs as a routine across a frame, and its
 * stored handle lets CutTo stop it and take over at once.
 */
#include "game/camera/CameraController.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/Log.h"

namespace game {

void CameraController::Reflect(engine::Reflector& r) {
    r.Field("_cameras", &CameraController::_cameras)
        .Field("_switchCameras", &CameraController::_switchCameras)
        .Field("_activeSwitchCamera", &CameraController::_activeSwitchCamera)
        .Field("_uiCamera", &CameraController::_uiCamera);
}
ENGINE_COMPONENT(CameraController, engine::Behaviour)

CameraController::~CameraController() {
    // The subscribed lambda captures this, so a brain that outlives the rig would otherwise call
    // into a destroyed object.
    if (engine::CameraBrain* brain = _brain.Get()) brain->CameraActivated.Remove(_brainSubscription);
}

// A function-local static is built on first use, so the locator can be set before a rig exists and
// whatever the order of static initialisation.
CameraController::CanvasLocator& CameraController::WindowCanvasLocator() {
    static CanvasLocator locator;
    return locator;
}

void CameraController::SetWindowCanvasLocator(CanvasLocator locator) { WindowCanvasLocator() = std::move(locator); }

void CameraController::Start() {
    // Checked before anything is hooked up, so a badly filled list stops the start with the index
    // of the faulty entry.
    for (size_t i = 0; i < _cameras.size(); ++i)
        if (!_cameras[i].camera)
            throw engine::NullReferenceException("Camera controller " + GetGameObject().Name() + ": camera " +
                                                 std::to_string(i) + " has no virtual camera");
    engine::Camera* main = engine::Camera::Main();
    if (!main) throw engine::NullReferenceException("MainCamera is null");
    _main = engine::Ref<engine::Camera>(main);

    _mainChildCameras.clear();
    // Main may be among the cameras found, and it is skipped because Update copies main's
    // projection onto the rest.
    for (engine::Camera* c : main->GetGameObject().GetComponentsInChildren<engine::Camera>(true))
        if (c != main) _mainChildCameras.emplace_back(c);
    _brain = engine::Ref<engine::CameraBrain>(main->GetGameObject().GetComponent<engine::CameraBrain>());

    // An empty std::function tests false, so without a locator, or with one that returns no
    // canvas, this step is skipped.
    if (const CanvasLocator& locate = WindowCanvasLocator()) {
        if (engine::Canvas* canvas = locate()) canvas->SetWorldCamera(_uiCamera.Get());
    }

    if (engine::CameraBrain* brain = _brain.Get())
        _brainSubscription = brain->CameraActivated.Add(
            [this](engine::VirtualCamera* in, engine::VirtualCamera* out) { OnBrainCameraActivated(in, out); });
}

void CameraController::OnBrainCameraActivated(engine::VirtualCamera*, engine::VirtualCamera*) {
    OnCameraChanged.Invoke();
    // The blend length is read once, at activation; without a brain the wait is 0 seconds.
    StartRoutine(RaiseBlendEndedAfter(_brain ? _brain->ActiveBlendDuration() : 0.0));
}

engine::Routine CameraController::RaiseBlendEndedAfter(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    OnCameraBlendEnded.Invoke();
}

void CameraController::Update() {
    engine::Camera* main = _main.Get();
    if (!main) return;
    // Repeated each frame because the main camera's projection can change during a blend, and
    // child cameras left behind would draw at another zoom.
    for (auto& ref : _mainChildCameras) {
        engine::Camera* c = ref.Get();
        if (!c) continue;
        c->SetOrthographic(main->Orthographic());
        c->SetOrthographicSize(main->OrthographicSize());
        c->SetFieldOfView(main->FieldOfView());
    }
}

void CameraController::DeactivateAll() {
    for (CameraItem& item : _cameras)
        if (engine::VirtualCamera* v = item.camera.Get()) v->GetGameObject().SetActive(false);
}

void CameraController::SetActive(CameraTypeEnum type) {
    DeactivateAll();
    for (CameraItem& item : _cameras)
        if (item.type == type) {
            if (engine::VirtualCamera* v = item.camera.Get()) v->GetGameObject().SetActive(true);
            // This points into _cameras, so the vector must not be resized or reassigned while the
            // item is active. If two items share a type, the first one wins.
            _activeCamera = &item;
            return;
        }
    throw engine::InvalidOperationException(std::string("Cant find camera with type ") + CameraTypeName(type));
}

// Only the address is kept, so the item must live for as long as it may be read through
// ActiveCamera.
void CameraController::SetActive(const CameraItem* cameraItem) {
    DeactivateAll();
    if (!cameraItem) throw engine::NullReferenceException("Camera item is null");
    if (engine::VirtualCamera* v = cameraItem->camera.Get()) v->GetGameObject().SetActive(true);
    _activeCamera = cameraItem;
}

void CameraController::SetTarget(engine::Transform* target) {
    // The target travels as a Ref rather than a raw pointer because the routine reads it again
    // only after a frame has passed.
    _setTargetRoutine = StartRoutine(SetTargetRoutine(engine::Ref<engine::Transform>(target)));
}

void CameraController::CutTo(CameraTypeEnum type, engine::Transform* target) {
    // A target change still waiting for its frame would switch the cameras
    // off again after the cut.
    StopRoutine(_setTargetRoutine);
    // All phase cameras get the target, not just the one about to be shown, so a later change of
    // phase finds them already on it.
    for (CameraItem& item : _cameras)
        if (engine::VirtualCamera* v = item.camera.Get()) {
            v->SetFollow(target);
            v->SetLookAt(target);
            // Stopping the routine between its two halves leaves the cameras disabled, so they
            // must be enabled again here.
            v->SetEnabled(true);
            v->Snap();
        }
    SetActive(type);
    // _brain is empty until Start has run, so a cut asked for before that goes to the global main
    // brain instead.
    if (engine::CameraBrain* brain = _brain ? _brain.Get() : engine::CameraBrain::Main()) brain->CutToNext();
}

engine::Routine CameraController::SetTargetRoutine(engine::Ref<engine::Transform> target) {
    // Off for one frame, so that no camera blends from the old target to the new one.
    for (CameraItem& item : _cameras)
        if (engine::VirtualCamera* v = item.camera.Get()) v->SetEnabled(false);
    // The second half below runs a frame later and walks the list afresh, so no camera pointer is
    // carried across the wait.
    co_await engine::NextFrame();
    for (CameraItem& item : _cameras)
        if (engine::VirtualCamera* v = item.camera.Get()) {
            v->SetFollow(target.Get());
            v->SetLookAt(target.Get());
            v->SetEnabled(true);
        }
}

engine::TargetGroup* CameraController::GetTargetGroup() {
    if (engine::TargetGroup* g = _targetGroup.Get()) return g;
    engine::GameObject* go = engine::GameObject::Create("TargetGroup");
    go->GetTransform().SetParent(&GetTransform(), false);
    _targetGroup = engine::Ref<engine::TargetGroup>(go->AddComponent<engine::TargetGroup>());
    return _targetGroup.Get();
}

void CameraController::SetTarget(const std::vector<engine::Transform*>& targetsTransforms,
                                 const std::vector<CameraGroupTargetParameters>* parameters) {
    // Declared outside the if so that the pointer taken to it stays valid through the loop below.
    std::vector<CameraGroupTargetParameters> defaults;
    if (!parameters) {
        defaults.assign(targetsTransforms.size(), CameraGroupTargetParameters());
        parameters = &defaults;
    }
    // Three targets with two parameters throw before the group is touched; two targets with three
    // parameters pass, and the third is ignored.
    if (parameters->size() < targetsTransforms.size())
        throw engine::ArgumentException("Parameters array length less then elements count");
    engine::TargetGroup* group = GetTargetGroup();
    std::vector<engine::TargetGroupMember> members(targetsTransforms.size());
    for (size_t i = 0; i < targetsTransforms.size(); ++i) {
        members[i].target = engine::Ref<engine::Transform>(targetsTransforms[i]);
        members[i].weight = (*parameters)[i].Weight;
        members[i].radius = (*parameters)[i].Radius;
    }
    // The group receives its members before the cameras are pointed at its transform.
    group->SetTargets(std::move(members));
    SetTarget(&group->GetTransform());
}

void CameraController::ChangeSwitchCamera() {
    if (_switchCameras.empty()) return;
    // The index wraps round: with three cameras, 0 goes to 1, 1 to 2 and 2 back to 0. The first
    // call therefore shows the camera after the configured index, not the one at it.
    _activeSwitchCamera = (_activeSwitchCamera + 1) % static_cast<int>(_switchCameras.size());
    SetActive(&_switchCameras[static_cast<size_t>(_activeSwitchCamera)]);
}

void CameraController::SetSwitchCamera(int index) {
    if (index < 0 || index >= static_cast<int>(_switchCameras.size()))
        throw engine::ArgumentOutOfRangeException("index");
    _activeSwitchCamera = index;
    SetActive(&_switchCameras[static_cast<size_t>(index)]);
}

} // namespace game
