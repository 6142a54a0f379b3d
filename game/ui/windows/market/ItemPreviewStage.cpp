/*
 * Builds a small 3D set for an offer and hands its camera's picture to the UI. Create makes the
 * container, Awake moves it to the next spot and gives the camera a texture of its own, and ShowIn
 * binds that texture to an image. The spot counter is shared by all stages, so a stage's place
 * depends on the order in which they wake.
 */
#include "game/ui/windows/market/ItemPreviewStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/core/Assets.h"

namespace game {

ENGINE_COMPONENT(ItemPreviewStage, engine::Behaviour)

void ItemPreviewStage::Reflect(engine::Reflector& r) {
    r.Field("_camera", &ItemPreviewStage::_camera).Field("_spacing", &ItemPreviewStage::_spacing);
}

ItemPreviewStage* ItemPreviewStage::Create() {
    engine::GameObject* go = Assets::Create<engine::GameObject>(CONTAINER_PATH);
    auto* stage = go->GetComponent<ItemPreviewStage>();
    // The component is added when the template has none; _camera is then unset and Texture gives
    // null.
    if (!stage) stage = go->AddComponent<ItemPreviewStage>();
    return stage;
}

void ItemPreviewStage::Awake() {
    // Eight spots in a row along the template's place, reused in turn.
    engine::Transform& t = GetGameObject().GetTransform();
    // With the default spacing of 40 the first stage adds 0 to z, the eighth 280 and the ninth 0
    // again.
    t.SetPosition(t.Position() + engine::Vector3(0.f, 0.f, _spacing * static_cast<float>(_nextSpot)));
    _nextSpot = (_nextSpot + 1) % 8;
    // Copies of the template share its texture; each stage draws into its own.
    if (engine::Camera* camera = _camera.Get())
        if (const auto& shared = camera->TargetTexture())
            camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(shared->Width(), shared->Height(), shared->HasDepth()));
}

std::shared_ptr<engine::RenderTexture> ItemPreviewStage::Texture() const {
    return _camera ? _camera->TargetTexture() : nullptr;
}

// Takes the texture the camera has at the time of the call, so it belongs after Awake has replaced
// the shared one. With no texture the image is left as it was.
void ItemPreviewStage::ShowIn(engine::RawImage& image) const {
    if (auto texture = Texture()) image.SetRenderTexture(texture);
}

} // namespace game
