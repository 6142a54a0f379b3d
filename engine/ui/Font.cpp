/*
 * Rasterises TrueType glyphs on demand into one alpha atlas per pixel size and hands out quads
 * relative to the pen, with metrics at the same scale. Glyph finds the atlas, draws the glyph on a
 * first request, and derives texture coordinates from the atlas size at that moment. Adding a
 * glyph can enlarge the atlas, which makes the coordinates of quads fetched earlier out of date.
 * Text that mixes old and new quads must therefore fetch them again after growth.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
// Covers `first` up to, but not including, `first + count`: the second entry, 0xA0 with 224 code
// points, ends at 0x17F.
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
// Initialising this constant performs the registration during static initialisation.
[[maybe_unused]] const bool g_fontsRegistered = RegisterFonts();
} // namespace

struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {
// A horizontal strip of the atlas: y is its top row, height is set by the glyph that opened it,
// and x is the next free column.
struct Shelf {
    int y = 0, height = 0, x = 0;
};

// Finds room for a w x h box (with a pixel of space around it), growing the
// atlas when it is full. Glyphs keep their pixel places when it grows.
bool Place(std::vector<Shelf>& shelves, int& nextY, UiTexture& tex, int w, int h, int& outX, int& outY) {
    for (;;) {
        const int W = tex.Width(), H = tex.Height();
        // A glyph may use a shelf if it fills at least three quarters of the height, which limits
        // wasted rows: a shelf of 20 takes heights 15 to 20.
        for (auto& sh : shelves)
            if (h <= sh.height && h * 4 >= sh.height * 3 && sh.x + w + 1 <= W) {
                outX = sh.x;
                outY = sh.y;
                sh.x += w + 1;
                return true;
            }
        if (nextY + h + 1 <= H && w + 1 <= W) {
            shelves.push_back({nextY, h, w + 1});
            outX = 0;
            outY = nextY;
            nextY += h + 1;
            return true;
        }
        // Doubles one side at a time, 64 x 64 to 128 x 64 to 128 x 128, then tries again. Fails
        // when a side would pass 8192.
        const int nw = W <= H ? W * 2 : W, nh = W <= H ? H : H * 2;
        if (nw > 8192 || nh > 8192) return false;
        std::vector<uint8_t> grown(size_t(nw) * size_t(nh));
        // Copied row by row because the row length may change; the added area starts at zero.
        for (int y = 0; y < H; ++y)
            std::copy_n(tex.Pixels().data() + size_t(y) * size_t(W), size_t(W), grown.data() + size_t(y) * size_t(nw));
        tex.Reset(nw, nh, UiPixelFormat::Alpha8, std::move(grown));
    }
}

} // namespace

struct Font::Atlas {
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0; // pixels in the atlas, rows from the top
        int xoff = 0, yoff = 0;         // bitmap box relative to the pen, y down
        float advance = 0;
    };
    int pixelSize = 0;
    float scale = 0;
    std::shared_ptr<UiTexture> texture;
    std::unordered_map<uint32_t, Slot> glyphs;
    std::vector<Shelf> shelves;
    int nextY = 0;
};

// The stb font info keeps pointing into _ttf, so those bytes must stay in place and unchanged for
// the font's lifetime.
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
    // Room for a few dozen glyphs to begin with; it grows as text needs more.
    int side = 64;
    while (side < 4 * (px + 2) && side < 512) side *= 2;
    // Size 30 starts at a side of 128, as 4 * (30 + 2) = 128; large sizes start at no more than
    // 512.
    a->texture = std::make_shared<UiTexture>(side, side, UiPixelFormat::Alpha8, std::vector<uint8_t>(size_t(side) * size_t(side)));
    // Taken before the move; the atlas itself stays put on the heap, so the reference remains
    // valid.
    auto& ref = *a;
    _atlases.emplace(px, std::move(a));
    return ref;
}

// Creates the atlas if the size is new. Growth resets the same texture object, so a held pointer
// stays good while its dimensions change.
const std::shared_ptr<UiTexture>& Font::AtlasTexture(int px) { return AtlasFor(px).texture; }

// Code points outside RANGES count as absent even if the font has them; index 0 is the font's
// missing glyph.
bool Font::HasGlyph(uint32_t cp) const {
    for (auto& r : RANGES)
        if (cp >= r.first && cp < r.first + uint32_t(r.count)) return stbtt_FindGlyphIndex(&_info->font, int(cp)) != 0;
    return false;
}

bool Font::Glyph(int px, uint32_t cp, GlyphQuad& out) {
    if (px < 1 || px > 256) return false;
    Atlas& a = AtlasFor(px);
    // Absent characters share the slot of '?', so they take no extra room in the atlas.
    if (!HasGlyph(cp)) cp = '?';
    auto it = a.glyphs.find(cp);
    if (it == a.glyphs.end()) {
        // Rasterised the first time it is asked for at this size.
        Atlas::Slot slot;
        int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointHMetrics(&_info->font, int(cp), &adv, &lsb);
        stbtt_GetCodepointBitmapBox(&_info->font, int(cp), a.scale, a.scale, &x0, &y0, &x1, &y1);
        slot.advance = float(adv) * a.scale;
        slot.xoff = x0;
        slot.yoff = y0;
        slot.w = std::max(0, x1 - x0);
        slot.h = std::max(0, y1 - y0);
        // A space has an advance but no pixels: its slot is cached without taking atlas room.
        if (slot.w > 0 && slot.h > 0) {
            if (!Place(a.shelves, a.nextY, *a.texture, slot.w, slot.h, slot.x, slot.y))
                throw InvalidOperationException("Font atlas does not fit: size " + std::to_string(px));
            // The width is read after Place, which may have enlarged the texture; it is both the
            // row stride and part of the start offset.
            UiTexture& tex = *a.texture;
            stbtt_MakeCodepointBitmap(&_info->font, tex.MutablePixels().data() + size_t(slot.y) * size_t(tex.Width()) + size_t(slot.x),
                                      slot.w, slot.h, tex.Width(), a.scale, a.scale, int(cp));
            tex.Touch();
        }
        it = a.glyphs.emplace(cp, slot).first;
    }
    const Atlas::Slot& c = it->second;
    const float w = float(a.texture->Width()), h = float(a.texture->Height());
    out.x0 = float(c.xoff);
    out.x1 = float(c.xoff + c.w);
    // Flips the box from y down to y up: yoff -12 and height 15 give y0 = -3 and y1 = 12, so 3
    // pixels hang below the baseline.
    out.y0 = -float(c.yoff + c.h);
    out.y1 = -float(c.yoff);
    out.u0 = float(c.x) / w;
    out.u1 = float(c.x + c.w) / w;
    // Atlas rows count from the top but v from the bottom: row 16 and height 16 in a 64-high atlas
    // give v0 = 0.5 and v1 = 0.75.
    out.v0 = 1.f - float(c.y + c.h) / h;
    out.v1 = 1.f - float(c.y) / h;
    out.advance = c.advance;
    return true;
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
    // Descent is normally negative, so subtracting it adds the part below the baseline: 1500 -
    // (-500) + 0 = 2000 font units before scaling.
    return float(asc - desc + gap) * stbtt_ScaleForPixelHeight(&_info->font, float(px));
}

// Needs pos < s.size(). Moves pos forward by at least one byte, so a decoding loop ends even on
// malformed input, which yields 0xFFFD.
uint32_t Font::DecodeUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t b0 = byte(pos++);
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload, 5, 4 or 3 bits. For C3 A9 it leaves 3, and the next
    // byte makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = b0 & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it.
        if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    return cp;
}

} // namespace engine
