#pragma once
// How a surface is shaded: one of the engine's shaders and its values.
// Copies are cheap (a few values and a texture pointer) and share the
// compiled shaders, so a pool of per-source copies with instancing switched
// on costs nothing but the copies themselves.
// Asset kind ".material.json":
//   {"shader": "lit" | "unlit" | "particles" | "ui", "color": "#RRGGBB[AA]",
//    "texture": {"asset": "Pictures/Label"}, "textureScale": [1, 1], "textureOffset": [0, 0],
//    "emission": "#000000", "vertexColors": false,
//    "blend": "opaque" | "alpha" | "additive" | "premultiplied", "transparent": false (= "alpha"),
//    "cull": "back" | "front" | "off", "depthWrite": true, "renderQueue": 2000,
//    "instancing": false}
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {

class Material : public Asset {
public:
    static constexpr int QUEUE_OPAQUE = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;

    Material() = default;
    explicit Material(ShaderKind shader) : _shader(shader) {}
    // A new material with the same values (and the same texture object).
    std::shared_ptr<Material> Copy() const;

    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind s) { _shader = s; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    const std::shared_ptr<Texture>& MainTexture() const { return _texture; }
    void SetMainTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
    Vector2 TextureScale() const { return _textureScale; }
    void SetTextureScale(const Vector2& s) { _textureScale = s; }
    Vector2 TextureOffset() const { return _textureOffset; }
    void SetTextureOffset(const Vector2& o) { _textureOffset = o; }
    const Color& Emission() const { return _emission; }
    void SetEmission(const Color& c) { _emission = c; }
    bool VertexColors() const { return _vertexColors; }
    void SetVertexColors(bool v) { _vertexColors = v; }
    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode b);
    bool IsTransparent() const { return _blend != BlendMode::Opaque; }
    CullMode Cull() const { return _cull; }
    void SetCull(CullMode c) { _cull = c; }
    bool DepthWrite() const { return _depthWrite; }
    void SetDepthWrite(bool w) { _depthWrite = w; }
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int q) { _renderQueue = q; }
    bool EnableInstancing() const { return _instancing; }
    void SetEnableInstancing(bool on) { _instancing = on; }

    // Reads the written form; throws DataError through ctx.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, LoadContext& ctx);
    // The engine's fallback for renderers without a material: lit light grey.
    static std::shared_ptr<Material> Default();

private:
    ShaderKind _shader = ShaderKind::Lit;
    Color _color = Color::White();
    std::shared_ptr<Texture> _texture;
    Vector2 _textureScale{1.f};
    Vector2 _textureOffset{0.f};
    Color _emission = Color::Black();
    bool _vertexColors = false;
    BlendMode _blend = BlendMode::Opaque;
    CullMode _cull = CullMode::Back;
    bool _depthWrite = true;
    int _renderQueue = QUEUE_OPAQUE;
    bool _instancing = false;
};

// A material field: {"asset": "Materials/Shelf"} (or the path as a text), or
// an inline material object as in the asset file.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& v, const nlohmann::json& j, LoadContext& ctx);
    static void Remap(std::shared_ptr<Material>&, CopyContext&) {}
};

} // namespace engine
