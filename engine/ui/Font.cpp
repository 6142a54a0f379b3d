#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {
struct Range {
    uint32_t first;
    int count;
};
// ASCII; Latin-1 and Latin Extended-A (German, Spanish, French, Portuguese);
// general punctuation (dashes, quotes, ellipsis); Cyrillic.
constexpr Range RANGES[] = {{0x20, 95}, {0xA0, 0x180 - 0xA0}, {0x2010, 0x2027 - 0x2010 + 1}, {0x400, 256}};

bool RegisterFonts() {
    Resources::RegisterKind(std::type_index(typeid(Font)), {".ttf"},
                            [](const std::string&, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                                return std::make_shared<Font>(std::move(bytes));
                            });
    return true;
}
[[maybe_unused]] const bool g_fontsRegistered = RegisterFonts();
} // namespace

struct Font::Info {
    stbtt_fontinfo font{};
};

struct Font::Atlas {
    int pixelSize = 0;
    float scale = 0;
    std::shared_ptr<UiTexture> texture;
    std::vector<stbtt_packedchar> chars[std::size(RANGES)];
};

Font::Font(std::vector<uint8_t> ttf) : _ttf(std::move(ttf)), _info(std::make_unique<Info>()) {
    if (_ttf.size() < 12 || !stbtt_InitFont(&_info->font, _ttf.data(), stbtt_GetFontOffsetForIndex(_ttf.data(), 0)))
        throw FormatException("Font data is not a TrueType font");
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() { return Resources::LoadShared<Font>("UI/Fonts/DejaVuSans"); }

Font::Atlas& Font::AtlasFor(int px) {
    auto it = _atlases.find(px);
    if (it != _atlases.end()) return *it->second;
    auto a = std::make_unique<Atlas>();
    a->pixelSize = px;
    a->scale = stbtt_ScaleForPixelHeight(&_info->font, float(px));
    int glyphs = 0;
    for (auto& r : RANGES) glyphs += r.count;
    // Start near the area the glyphs need and grow until they all fit.
    double area = double(glyphs) * (px * 0.65 + 2) * (px + 2);
    int w = 64;
    while (double(w) * w < area) w *= 2;
    int h = w;
    for (;;) {
        std::vector<uint8_t> px8(size_t(w) * size_t(h));
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, px8.data(), w, h, 0, 1, nullptr)) throw InvalidOperationException("Font atlas cannot be made");
        stbtt_pack_range ranges[std::size(RANGES)];
        for (size_t i = 0; i < std::size(RANGES); ++i) {
            a->chars[i].assign(size_t(RANGES[i].count), stbtt_packedchar{});
            ranges[i] = {};
            ranges[i].font_size = float(px);
            ranges[i].first_unicode_codepoint_in_range = int(RANGES[i].first);
            ranges[i].num_chars = RANGES[i].count;
            ranges[i].chardata_for_range = a->chars[i].data();
        }
        int ok = stbtt_PackFontRanges(&pc, _ttf.data(), 0, ranges, int(std::size(RANGES)));
        stbtt_PackEnd(&pc);
        if (ok) {
            a->texture = std::make_shared<UiTexture>(w, h, UiPixelFormat::Alpha8, std::move(px8));
            break;
        }
        if (w <= h) w *= 2;
        else h *= 2;
        if (w > 8192) throw InvalidOperationException("Font atlas does not fit: size " + std::to_string(px));
    }
    auto& ref = *a;
    _atlases.emplace(px, std::move(a));
    return ref;
}

const std::shared_ptr<UiTexture>& Font::AtlasTexture(int px) { return AtlasFor(px).texture; }

bool Font::HasGlyph(uint32_t cp) const {
    for (auto& r : RANGES)
        if (cp >= r.first && cp < r.first + uint32_t(r.count)) return stbtt_FindGlyphIndex(&_info->font, int(cp)) != 0;
    return false;
}

bool Font::Glyph(int px, uint32_t cp, GlyphQuad& out) {
    if (px < 1 || px > 256) return false;
    Atlas& a = AtlasFor(px);
    if (!HasGlyph(cp)) cp = '?';
    for (size_t i = 0; i < std::size(RANGES); ++i) {
        const Range& r = RANGES[i];
        if (cp < r.first || cp >= r.first + uint32_t(r.count)) continue;
        const stbtt_packedchar& c = a.chars[i][cp - r.first];
        float w = float(a.texture->Width()), h = float(a.texture->Height());
        out.x0 = c.xoff;
        out.x1 = c.xoff2;
        out.y0 = -c.yoff2;
        out.y1 = -c.yoff;
        out.u0 = c.x0 / w;
        out.u1 = c.x1 / w;
        out.v0 = 1.f - c.y1 / h;
        out.v1 = 1.f - c.y0 / h;
        out.advance = c.xadvance;
        return true;
    }
    return false;
}

float Font::Kerning(int px, uint32_t l, uint32_t r) const {
    float scale = stbtt_ScaleForPixelHeight(&_info->font, float(px));
    return scale * float(stbtt_GetCodepointKernAdvance(&_info->font, int(l), int(r)));
}

float Font::Ascent(int px) const {
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&_info->font, &asc, &desc, &gap);
    return float(asc) * stbtt_ScaleForPixelHeight(&_info->font, float(px));
}
float Font::Descent(int px) const {
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&_info->font, &asc, &desc, &gap);
    return float(desc) * stbtt_ScaleForPixelHeight(&_info->font, float(px));
}
float Font::LineHeight(int px) const {
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&_info->font, &asc, &desc, &gap);
    return float(asc - desc + gap) * stbtt_ScaleForPixelHeight(&_info->font, float(px));
}

uint32_t Font::DecodeUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t b0 = byte(pos++);
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = b0 & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    return cp;
}

} // namespace engine
