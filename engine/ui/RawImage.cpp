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
    float v0 = _uvRect.y, v1 = _uvRect.y + _uvRect.w;
    if (UiTexture* t = Texture(); t && t->flipV) {
        v0 = 1.f - v0;
        v1 = 1.f - v1;
    }
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {_uvRect.x, v0}, {_uvRect.x + _uvRect.z, v1}, Color::White());
}

} // namespace engine
