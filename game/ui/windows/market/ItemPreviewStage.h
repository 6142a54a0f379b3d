#pragma once
// The place where offers are shown in 3D: the root of
// "UI/ItemPreviews/ItemPreviewContainer", far from the level, with a camera
// that renders whatever previewer stands on it into a texture for the UI.
// Each stage takes a spot of its own, so two open at once never see each
// other's models.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
} // namespace engine

namespace game {

class ItemPreviewStage : public engine::Behaviour {
    ENGINE_TYPE(ItemPreviewStage)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr const char* CONTAINER_PATH = "UI/ItemPreviews/ItemPreviewContainer";

    // A new stage from the container template.
    static ItemPreviewStage* Create();

    std::shared_ptr<engine::RenderTexture> Texture() const;
    // Shows the stage's picture in `image`.
    void ShowIn(engine::RawImage& image) const;
    engine::Camera* GetCamera() const { return _camera.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Camera> _camera;
    float _spacing = 40.f;
    static inline int _nextSpot = 0;
};

} // namespace game
