#pragma once
// A TrueType font from the resources store (".ttf"). Glyphs are rasterised on
// demand into one atlas per pixel size, holding Latin (ASCII, Latin-1 and
// Latin Extended-A, for the western languages), Cyrillic and common
// punctuation; text is drawn at the pixel size it covers on screen so it
// stays crisp. Coordinates are y-up with the pen on the baseline.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/UiTexture.h"

namespace engine {

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // relative to the pen, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // v up (0 at the atlas bottom)
    float advance = 0;
};

class Font final : public Asset {
public:
    explicit Font(std::vector<uint8_t> ttf);
    ~Font() override;
    // The game's default font, "UI/Fonts/DejaVuSans"; null when the store lacks it.
    static std::shared_ptr<Font> Default();

    // Glyph of `codepoint` at `pixelSize`; characters the atlas lacks come back
    // as '?'. False only for a size out of range (below 1 or above 256).
    bool Glyph(int pixelSize, uint32_t codepoint, GlyphQuad& out);
    float Kerning(int pixelSize, uint32_t left, uint32_t right) const;
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const; // negative: below the baseline
    float LineHeight(int pixelSize) const;
    bool HasGlyph(uint32_t codepoint) const;
    // The atlas holding the glyphs of one size (made on first use).
    const std::shared_ptr<UiTexture>& AtlasTexture(int pixelSize);
    size_t AtlasCount() const { return _atlases.size(); }

    // Next code point of UTF-8 text from `pos` (advanced); U+FFFD for bad bytes.
    static uint32_t DecodeUtf8(std::string_view s, size_t& pos);

private:
    struct Atlas;
    Atlas& AtlasFor(int pixelSize);
    std::vector<uint8_t> _ttf;
    struct Info;
    std::unique_ptr<Info> _info;
    std::map<int, std::unique_ptr<Atlas>> _atlases;
};

} // namespace engine
