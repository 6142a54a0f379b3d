#pragma once
// A flat picture in the world (price tags, posters, decorative cut-outs),
// optionally turned toward the camera. Equal pictures with equal colours
// share one material and draw instanced.
//   {"type": "SpriteRenderer", "sprite": {"asset": "Decor/Poster"}, "size": [1, 1.5],
//    "color": "#FFFFFF", "billboard": "Vertical"}
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class BillboardMode { None, Full, Vertical };

template <> struct EnumNames<BillboardMode> {
    static std::optional<BillboardMode> Parse(const std::string& s);
};

class SpriteRenderer final : public Renderer {
    ENGINE_TYPE(SpriteRenderer)

public:
    static void Reflect(Reflector& r);
    SpriteRenderer();

    const std::shared_ptr<Texture2D>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Texture2D> s) {
        _sprite = std::move(s);
        _materialDirty = true;
    }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) {
        _color = c;
        _materialDirty = true;
    }
    // World size of the picture (before the object's scale).
    Vector2 Size() const { return _size; }
    void SetSize(const Vector2& s) { _size = s; }
    BillboardMode Billboard() const { return _billboard; }
    void SetBillboard(BillboardMode b) { _billboard = b; }
    void SetFlip(bool x, bool y) {
        _flipX = x;
        _flipY = y;
    }

    // The matrix the quad is drawn with for a camera looking from `cameraPos`
    // with rotation `cameraRot`.
    Matrix4x4 DrawMatrix(const Vector3& cameraPos, const Quaternion& cameraRot) const;

    Bounds WorldBounds() const override;
    void Collect(DrawList& out, const Camera& camera) override;

private:
    Material* DrawMaterial();
    std::shared_ptr<Texture2D> _sprite;
    Color _color = Color::White();
    Vector2 _size{1.f, 1.f};
    BillboardMode _billboard = BillboardMode::None;
    bool _flipX = false;
    bool _flipY = false;
    std::shared_ptr<Material> _drawMaterial;
    bool _materialDirty = true;
};

} // namespace engine
