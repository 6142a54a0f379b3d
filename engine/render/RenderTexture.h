#pragma once
// A texture cameras draw into (colour plus a depth buffer), shown by UI raw
// images or materials. Asset kind ".rendertexture.json": {"width": 256,
// "height": 256, "depth": true, "filter": "bilinear"}.
#include <memory>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/render/Texture.h"

namespace engine {

class UiTexture;

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture() override;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    bool HasDepth() const { return _depth; }
    unsigned NativeHandle() override;
    // Changes the size; the GPU storage is rebuilt on next use.
    void Resize(int width, int height);
    // Samples per pixel (1, 2, 4 or 8; more than the driver offers is lowered
    // to what it offers). The GPU storage is rebuilt on next use.
    void SetAntiAliasing(int samples);
    int AntiAliasing() const { return _samples; }
    // Copies the multisampled drawing into the texture (after a camera drew).
    void Resolve();

    // Binds it as the drawing target; false without a context or when the
    // driver refuses the framebuffer (logged once).
    bool BindAsTarget();
    // The colour contents, RGBA rows from the bottom.
    std::vector<uint8_t> ReadPixels();

    // A UI texture showing `texture` (for a raw image: the coin camera's
    // picture in the coins counter), at its size when made. It reads the
    // render texture each time it is drawn and shows nothing once it is gone.
    static std::shared_ptr<UiTexture> ForUi(const std::shared_ptr<RenderTexture>& texture);

    static std::shared_ptr<RenderTexture> FromJson(const nlohmann::json& j, LoadContext& ctx);

private:
    bool Ensure();
    void Release();
    int _width, _height;
    bool _depth;
    int _samples = 1;
    bool _unresolved = false;
    unsigned _color = 0, _depthBuffer = 0, _fbo = 0;
    unsigned _msaaFbo = 0, _msaaColor = 0;
    uint32_t _generation = 0;
    bool _failed = false;
};

// A field holding a render texture: {"asset": path} or an inline
// {"width": w, "height": h} made for that object.
template <> struct FieldCodec<std::shared_ptr<RenderTexture>> {
    static void Read(std::shared_ptr<RenderTexture>& v, const nlohmann::json& j, LoadContext& ctx);
    static void Remap(std::shared_ptr<RenderTexture>&, CopyContext&) {}
};

} // namespace engine
