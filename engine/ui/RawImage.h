#pragma once
// A texture shown as it is, stretched over the element: a picture, or what a
// camera renders into a texture (the spinning coin of the coins counter).
// uvRect picks the part of the texture shown (x, y, width, height; 0..1).
// A camera's picture comes through a render texture asset both name:
//   camera:    "targetTexture": {"asset": "UI/CoinView"}
//   raw image: "renderTexture": {"asset": "UI/CoinView"}
#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_TYPE(RawImage)

public:
    static void Reflect(Reflector& r);
    // A texture kept by someone else (a render texture's colour buffer).
    void SetTexture(std::shared_ptr<UiTexture> texture) { _texture = std::move(texture); }
    void SetPicture(std::shared_ptr<Sprite> picture) {
        _picture = std::move(picture);
        _texture.reset();
    }
    // Shows what a camera draws into `texture`.
    void SetRenderTexture(std::shared_ptr<RenderTexture> texture) {
        _renderTexture = std::move(texture);
        _texture = RenderTexture::ForUi(_renderTexture);
    }
    const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return _renderTexture; }
    UiTexture* Texture() const { return _texture ? _texture.get() : (_picture ? _picture->Texture().get() : nullptr); }
    const Vector4& UvRect() const { return _uvRect; }
    void SetUvRect(const Vector4& r) { _uvRect = r; }

    void PopulateMesh(UiMesh& mesh) override;
    UiTexture* MainTexture() override { return Texture(); }

protected:
    void OnAfterLoad() override;

private:
    std::shared_ptr<Sprite> _picture;
    std::shared_ptr<UiTexture> _texture;
    std::shared_ptr<RenderTexture> _renderTexture;
    Vector4 _uvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace engine
