/*
 * Keeps the one rig and its feedbacks in file-level references and forwards static calls to them.
 * Init has to come first: calls that pass through Require throw until it has run, while
 * Controller, Feedbacks and ShakesPlayed answer null or 0. The controller's events are passed on
 * to the manager's static events, so listeners can subscribe before a rig exists.
 */
#include "game/camera/CameraManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFeedbacks.h"
#include "game/core/Assets.h"

namespace game {
namespace {

engine::Ref<CameraController> controller;
engine::Ref<CameraFeedbacks> feedbacks;

// Owner of the manager's subscriptions on the controller's events, so that
// "remove, then add" keeps exactly one of each.
struct Relay {
    void Changed() { CameraManager::OnCameraChanged.Invoke(); }
    void BlendEnded() { CameraManager::OnCameraBlendEnded.Invoke(); }
};
// The subscriptions hold this object's address, so it has static lifetime and is never recreated.
Relay relay;

} // namespace

// The order matters, since the feedbacks are looked up beneath the controller that the first call
// stores.
void CameraManager::Init() {
    LoadController();
    LoadFeedbacks();
}

void CameraManager::LoadController() {
    if (!controller) {
        engine::GameObject* rig = Assets::CreateImmortal<engine::GameObject>(CONTROLLER_PATH);
        CameraController* c = rig->GetComponent<CameraController>();
        if (!c) throw engine::NullReferenceException(std::string("Camera controller is missing on ") + CONTROLLER_PATH);
        // Stored only once the component is found, so after a failed load the reference stays
        // empty and Require keeps throwing.
        controller = engine::Ref<CameraController>(c);
    }
    CameraController* c = controller.Get();
    c->OnCameraChanged.Remove(&relay, &Relay::Changed);
    c->OnCameraChanged.Add(&relay, &Relay::Changed);
    c->OnCameraBlendEnded.Remove(&relay, &Relay::BlendEnded);
    c->OnCameraBlendEnded.Add(&relay, &Relay::BlendEnded);
}

void CameraManager::LoadFeedbacks() {
    CameraFeedbacks* f = controller ? controller->GetGameObject().GetComponentInChildren<CameraFeedbacks>(true) : nullptr;
    if (!f) throw engine::NullReferenceException("Camera feedbacks is null");
    feedbacks = engine::Ref<CameraFeedbacks>(f);
}

CameraController& CameraManager::Require() {
    CameraController* c = controller.Get();
    if (!c) throw engine::NullReferenceException("Camera controller is null: CameraManager.Init was not called");
    return *c;
}

CameraController* CameraManager::Controller() { return controller.Get(); }
CameraFeedbacks* CameraManager::Feedbacks() { return feedbacks.Get(); }

uint32_t CameraManager::ShakesPlayed() {
    CameraController* c = controller.Get();
    // The count lives in the brain, which the controller finds in its Start; until then the answer
    // is 0.
    engine::CameraBrain* brain = c ? c->Brain() : nullptr;
    return brain ? brain->ShakesStarted() : 0;
}

void CameraManager::Activate(CameraTypeEnum type) { Require().SetActive(type); }
void CameraManager::SetTarget(engine::Transform* target) { Require().SetTarget(target); }
void CameraManager::CutTo(CameraTypeEnum type, engine::Transform* target) { Require().CutTo(type, target); }
void CameraManager::SetTarget(const std::vector<engine::Transform*>& targetsTransforms,
                              const std::vector<CameraGroupTargetParameters>* parameters) {
    Require().SetTarget(targetsTransforms, parameters);
}

engine::Camera* CameraManager::Main() { return Require().Main(); }
const CameraItem* CameraManager::GetActiveCamera() { return Require().ActiveCamera(); }

// Throws without a rig, but returns null when no camera is active or the active item has no
// virtual camera.
engine::Transform* CameraManager::GetTarget() {
    const CameraItem* item = GetActiveCamera();
    engine::VirtualCamera* v = item ? item->camera.Get() : nullptr;
    if (!v) return nullptr;
    return v->Follow() ? v->Follow() : v->LookAt();
}

// Finds a group only if the current target's own object carries one; unlike the controller's
// method of this name, it never creates it.
engine::TargetGroup* CameraManager::GetTargetGroup() {
    engine::Transform* t = GetTarget();
    return t ? t->GetGameObject().GetComponent<engine::TargetGroup>() : nullptr;
}

} // namespace game
