#pragma once
// A picture for UI images: the pixels of one PNG in the resources store, with
// the border that a nine-sliced image keeps unscaled. A file "<name>.sprite.json"
// next to the picture may give {"border": [left, bottom, right, top]} in pixels
// and "pixelsPerUnit" (100 by default: one pixel is one canvas unit).
// Pictures up to 256 pixels a side are placed on shared pages (SpriteAtlas),
// so screens of icons draw from one texture.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class Sprite final : public Asset {
public:
    Sprite(std::shared_ptr<UiTexture> texture, Vector4 border = Vector4(0.f), float pixelsPerUnit = 100.f);
    // A picture on part of a shared page: the pixel rectangle from the page's top left.
    Sprite(std::shared_ptr<UiTexture> page, int x, int y, int width, int height);
    // Decodes PNG (or any picture stb_image reads) bytes; throws FormatException.
    static std::shared_ptr<Sprite> FromBytes(const std::vector<uint8_t>& bytes);
    // A plain-coloured square, for tests and placeholders.
    static std::shared_ptr<Sprite> Solid(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    const std::shared_ptr<UiTexture>& Texture() const { return _texture; }
    int Width() const { return _packed ? _region[2] : (_texture ? _texture->Width() : 0); }
    int Height() const { return _packed ? _region[3] : (_texture ? _texture->Height() : 0); }
    // Whether the picture shares its texture with others (see SpriteAtlas).
    bool IsPacked() const { return _packed; }
    // A texture coordinate of the picture (0..1, v up) on its texture.
    Vector2 TextureUv(const Vector2& uv) const;
    // Left, bottom, right, top, in pixels.
    const Vector4& Border() const { return _border; }
    void SetBorder(const Vector4& b) { _border = b; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0.f ? ppu : 100.f; }
    // Size in canvas units.
    Vector2 Size() const { return Vector2(float(Width()), float(Height())) * (100.f / _pixelsPerUnit); }

private:
    std::shared_ptr<UiTexture> _texture;
    Vector4 _border;
    float _pixelsPerUnit;
    bool _packed = false;
    int _region[4] = {0, 0, 0, 0}; // x, y (from the top), width, height in pixels
};

} // namespace engine
