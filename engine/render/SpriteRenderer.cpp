/*
 * Draws a picture as the shared quad, stretched, flipped and turned by a matrix worked out anew
 * for each camera. Collect joins the two halves: DrawMaterial finds or makes the material, and
 * DrawMatrix places the quad. The setters for picture and colour only mark the material dirty, so
 * it is looked up again at the next draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer, Renderer)

std::optional<BillboardMode> EnumNames<BillboardMode>::Parse(const std::string& s) {
    if (s == "None") return BillboardMode::None;
    if (s == "Full") return BillboardMode::Full;
    if (s == "Vertical") return BillboardMode::Vertical;
    return std::nullopt;
}

void SpriteRenderer::Reflect(Reflector& r) {
    r.Field("sprite", &SpriteRenderer::_sprite)
        .Field("color", &SpriteRenderer::_color)
        .Field("size", &SpriteRenderer::_size)
        .Field("billboard", &SpriteRenderer::_billboard)
        .Field("flipX", &SpriteRenderer::_flipX)
        .Field("flipY", &SpriteRenderer::_flipY);
}

SpriteRenderer::SpriteRenderer() {
    _castShadows = false;
    _receiveShadows = false;
}

Material* SpriteRenderer::DrawMaterial() {
    // A material assigned to the first slot wins, and the sprite and colour are then not applied
    // to it.
    if (SharedMaterial()) return SharedMaterial().get();
    if (_materialDirty || !_drawMaterial) {
        // One material per picture and colour, so equal sprites draw instanced.
        using Key = std::pair<const Texture2D*, uint32_t>;
        // Weak references let a material die with its last sprite; the stale entry is refilled
        // when the same key comes up again.
        static std::map<Key, std::weak_ptr<Material>> shared;
        Color32 c = Color32::From(_color);
        // The colour is packed at 8 bits a channel, so opaque red gives 0xFF0000FF. Colours that
        // round to the same bytes share the material made first.
        Key key{_sprite.get(), static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
                                   static_cast<uint32_t>(c.b) << 8 | c.a};
        std::shared_ptr<Material> m = shared[key].lock();
        if (!m) {
            m = std::make_shared<Material>(ShaderKind::Unlit);
            m->SetName("Sprite");
            m->SetMainTexture(_sprite);
            m->SetColor(_color);
            m->SetBlend(BlendMode::Alpha);
            m->SetCull(CullMode::Off);
            m->SetEnableInstancing(true);
            shared[key] = m;
        }
        _drawMaterial = m;
        _materialDirty = false;
    }
    return _drawMaterial.get();
}

Matrix4x4 SpriteRenderer::DrawMatrix(const Vector3& cameraPos, const Quaternion& cameraRot) const {
    const Transform& t = GetTransform();
    // Flipping is a negative scale, which reverses the quad's winding; the shared material has
    // culling off, so it still shows.
    Vector3 scale = t.LossyScale() * Vector3(_size.x * (_flipX ? -1.f : 1.f), _size.y * (_flipY ? -1.f : 1.f), 1.f);
    Quaternion rot = t.Rotation();
    if (_billboard == BillboardMode::Full) {
        rot = cameraRot;
    } else if (_billboard == BillboardMode::Vertical) {
        Vector3 f = t.Position() - cameraPos;
        // Dropping the height difference keeps the picture upright. With the camera straight above
        // or below no direction is left, and the object's own rotation stays.
        f.y = 0.f;
        if (glm::length(f) > 1e-5f) rot = Quat::LookRotation(f);
    }
    return glm::translate(Matrix4x4(1.f), t.Position()) * glm::mat4_cast(rot) * glm::scale(Matrix4x4(1.f), scale);
}

Bounds SpriteRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    // Half the diagonal reaches the corners however the quad is turned, so the box holds for each
    // billboard mode without knowing the camera. A 3 by 4 picture at scale 1 gives r = 2.5 and a
    // box 5 on each side.
    float r = 0.5f * glm::length(Vector2(_size.x * s.x, _size.y * s.y));
    return Bounds(t.Position(), Vector3(2.f * r));
}

void SpriteRenderer::Collect(DrawList& out, const Camera& camera) {
    const Transform& ct = camera.GetTransform();
    out.Add(Primitives::Shared(PrimitiveType::Quad).get(), DrawMaterial(), DrawMatrix(ct.Position(), ct.Rotation()), this);
}

} // namespace engine
