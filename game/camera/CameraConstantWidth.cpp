#include "game/camera/CameraConstantWidth.h"

#include <algorithm>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCamera.h"

namespace game {
namespace {
constexpr float DEG = 180.f / 3.14159265358979f;
constexpr float RAD = 3.14159265358979f / 180.f;
} // namespace

void CameraConstantWidth::Reflect(engine::Reflector& r) {
    r.Field("_defaultResolution", &CameraConstantWidth::_defaultResolution)
        .Field("WidthOrHeight", &CameraConstantWidth::WidthOrHeight)
        .Field("_debug", &CameraConstantWidth::_debug);
}
ENGINE_COMPONENT(CameraConstantWidth, engine::Behaviour)

void CameraConstantWidth::Awake() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    componentCamera = engine::Ref<engine::Camera>(camera);
    if (!camera) return;
    _initialSize = camera->OrthographicSize();
    _targetAspect = _defaultResolution.x / _defaultResolution.y;
    _initialFov = camera->FieldOfView() + 20.f;
    _horizontalFov = 2.f * std::atan(std::tan(_initialFov * RAD / 2.f) * _targetAspect) * DEG;
}

void CameraConstantWidth::OnEnable() { Apply(); }

void CameraConstantWidth::Update() {
    // A window that changes shape (a desktop resize, a phone turned) is
    // measured again; otherwise once is enough.
    engine::Camera* camera = componentCamera.Get();
    if (_debug || (camera && camera->Aspect() != _appliedAspect)) Apply();
}

void CameraConstantWidth::Apply() {
    engine::Camera* camera = componentCamera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    if (!(aspect > 0.f)) return;
    _appliedAspect = aspect;
    if (camera->Orthographic()) {
        const float s = _initialSize * _targetAspect / aspect;
        camera->SetOrthographicSize(s + (_initialSize - s) * WidthOrHeight);
        return;
    }
    const float v = 2.f * std::atan(std::tan(_horizontalFov * RAD / 2.f) / aspect) * DEG;
    float fov = v + (_initialFov - v) * WidthOrHeight;
    // Wider than the design shape (a tablet): keeping the width would crop
    // the runner at the bottom and the aisle at the top; the design's height
    // is kept instead, and the track's width is then more than in frame.
    if (aspect > _targetAspect) fov = std::max(fov, _initialFov);
    camera->SetFieldOfView(fov);
    // The rig's virtual cameras sit beside the main camera; the brain would
    // otherwise put their own lens back.
    engine::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    for (engine::VirtualCamera* vcam : parent->GetGameObject().GetComponentsInChildren<engine::VirtualCamera>(true)) {
        engine::LensSettings lens = vcam->Lens();
        lens.fieldOfView = fov;
        vcam->SetLens(lens);
    }
}

} // namespace game
