#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(RawImage, Graphic)

void RawImage::Reflect(Reflector& r) { r.Field("texture", &RawImage::_picture).Field("uvRect", &RawImage::_uvRect); }

void RawImage::PopulateMesh(UiMesh& mesh) {
    Rect r = LocalRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {_uvRect.x, _uvRect.y},
                 {_uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w}, Color::White());
}

} // namespace engine
