#pragma once
// A texture shown as it is, stretched over the element: a picture, or what a
// camera renders into a texture (the spinning coin of the coins counter).
// uvRect picks the part of the texture shown (x, y, width, height; 0..1).
// In data: "texture" names a picture, "renderTexture" a render texture (an
// asset path or an inline size), which a camera's target can share.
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
        _renderTexture.reset();
    }
    // What a camera draws into, shown as it is drawn.
    void SetRenderTexture(std::shared_ptr<RenderTexture> texture);
    const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return _renderTexture; }
    UiTexture* Texture() const;
    const Vector4& UvRect() const { return _uvRect; }
    void SetUvRect(const Vector4& r) { _uvRect = r; }

    void PopulateMesh(UiMesh& mesh) override;
    UiTexture* MainTexture() override { return Texture(); }

private:
    std::shared_ptr<Sprite> _picture;
    std::shared_ptr<UiTexture> _texture;
    std::shared_ptr<RenderTexture> _renderTexture;
    // The UI's view of _renderTexture, made on first use.
    mutable std::shared_ptr<UiTexture> _bridge;
    mutable const RenderTexture* _bridgeFor = nullptr;
    Vector4 _uvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace engine
