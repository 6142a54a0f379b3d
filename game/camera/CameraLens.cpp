/*
 * Copies a lens onto the camera component of the same game object. Perspective and orthographic
 * values are both written whichever mode is chosen, and without a camera the lens is dropped.
 */
#include "game/camera/CameraLens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace game {

void CameraLens::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(CameraLens, engine::Component)

void CameraLens::ApplyLens(const engine::LensSettings& lens) {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    camera->SetOrthographic(lens.orthographic);
    camera->SetFieldOfView(lens.fieldOfView);
    camera->SetOrthographicSize(lens.orthographicSize);
    camera->SetNearClipPlane(lens.nearClipPlane);
    camera->SetFarClipPlane(lens.farClipPlane);
}

} // namespace game
