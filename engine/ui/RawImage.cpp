/*
 * Draws a texture, or the part of it that uvRect selects, as one white quad over the element's
 * rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(RawImage, Graphic)

void RawImage::Reflect(Reflector& r) {
    r.Field("texture", &RawImage::_picture)
        .Field("renderTexture", &RawImage::_renderTexture)
        .Field("uvRect", &RawImage::_uvRect);
}

void RawImage::OnAfterLoad() {
    Graphic::OnAfterLoad();
    if (_renderTexture) _texture = RenderTexture::ForUi(_renderTexture);
}

void RawImage::PopulateMesh(UiMesh& mesh) {
    Rect r = LocalRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    Vector2 uv0{_uvRect.x, _uvRect.y}, uv1{_uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w};
    // Only a picture may sit in a region of a larger page, so only its coordinates go through
    // TextureUv; the other sources use uvRect directly.
    if (!_texture && !_renderTexture && _picture) {
        uv0 = _picture->TextureUv(uv0);
        uv1 = _picture->TextureUv(uv1);
    }
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, uv0, uv1, Color::White());
}

} // namespace engine
