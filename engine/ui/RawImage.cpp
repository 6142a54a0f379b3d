#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(RawImage, Graphic)

void RawImage::Reflect(Reflector& r) {
    r.Field("texture", &RawImage::_picture)
        .Field("renderTexture", &RawImage::_renderTexture)
        .Field("uvRect", &RawImage::_uvRect);
}

void RawImage::SetRenderTexture(std::shared_ptr<RenderTexture> texture) {
    _renderTexture = std::move(texture);
    _texture.reset();
}

UiTexture* RawImage::Texture() const {
    if (_texture) return _texture.get();
    if (_renderTexture) {
        if (!_bridge || _bridgeFor != _renderTexture.get()) {
            _bridge = std::make_shared<UiTexture>();
            std::weak_ptr<RenderTexture> weak = _renderTexture;
            _bridge->externalId = [weak] {
                auto t = weak.lock();
                return t ? t->NativeHandle() : 0u;
            };
            _bridgeFor = _renderTexture.get();
        }
        return _bridge.get();
    }
    return _picture ? _picture->Texture().get() : nullptr;
}

void RawImage::PopulateMesh(UiMesh& mesh) {
    Rect r = LocalRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    Vector2 uv0{_uvRect.x, _uvRect.y}, uv1{_uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w};
    if (!_texture && !_renderTexture && _picture) {
        uv0 = _picture->TextureUv(uv0);
        uv1 = _picture->TextureUv(uv1);
    }
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, uv0, uv1, Color::White());
}

} // namespace engine
