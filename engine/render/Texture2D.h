#pragma once
// A picture in memory (RGBA, 8 bits per channel, rows from the bottom as GL
// samples them) uploaded on first use. PNG files load as this asset kind
// (".png"). Single-channel textures (font atlases) keep one byte per pixel.
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA8, R8 };

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipmaps = false);
    ~Texture2D() override;

    // Decodes PNG bytes; throws FormatException for anything else.
    static std::shared_ptr<Texture2D> FromPng(std::span<const uint8_t> bytes, bool mipmaps = true);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    TextureFormat Format() const { return _format; }
    unsigned NativeHandle() override;

    // Row 0 is the bottom row.
    std::span<const uint8_t> Pixels() const { return _pixels; }
    std::span<uint8_t> EditPixels() {
        _dirty = true;
        return _pixels;
    }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Resizes and clears; the next use uploads again.
    void Reinitialize(int width, int height);

private:
    int _width, _height;
    TextureFormat _format;
    bool _mipmaps;
    std::vector<uint8_t> _pixels;
    bool _dirty = true;
    unsigned _handle = 0;
    uint32_t _generation = 0;
};

} // namespace engine
