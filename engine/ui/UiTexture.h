#pragma once
// Pixels the UI draws from: a sprite's picture or a font's glyph atlas, kept
// on the CPU so layout and hit tests need no GL; the UI renderer uploads a
// texture when the revision changes. A texture owned elsewhere (a camera's
// render texture) is drawn through `externalId`, read each time it is drawn.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class UiPixelFormat { Rgba8, Alpha8 };

class UiTexture {
public:
    UiTexture() = default;
    UiTexture(int width, int height, UiPixelFormat format, std::vector<uint8_t> pixels);
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;
    ~UiTexture();

    int Width() const { return _width; }
    int Height() const { return _height; }
    UiPixelFormat Format() const { return _format; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& MutablePixels() { return _pixels; }
    void Reset(int width, int height, UiPixelFormat format, std::vector<uint8_t> pixels);
    // Call after changing the pixels so the next draw uploads them.
    void Touch() { ++_revision; }
    uint64_t Revision() const { return _revision; }

    // A GL texture owned by someone else (render textures); 0 when none.
    std::function<unsigned()> externalId;

    // Upload bookkeeping, kept by the UI renderer.
    unsigned glId = 0;
    uint64_t uploadedRevision = 0;
    uint32_t glGeneration = 0;

private:
    int _width = 0;
    int _height = 0;
    UiPixelFormat _format = UiPixelFormat::Rgba8;
    std::vector<uint8_t> _pixels;
    uint64_t _revision = 1;
};

} // namespace engine
