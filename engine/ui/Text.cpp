/*
 * Breaks a string into lines and turns them into glyph quads. Layout does the measuring in pixels
 * for the line list, the preferred sizes and the mesh, so these agree on where lines break;
 * callers convert between pixels and canvas units by the ratio of PixelSize to the font size. When
 * a frame is built, PrepareForDraw requests the glyphs first, then PopulateMesh places them and
 * MainTexture supplies the atlas of the same pixel size.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_COMPONENT(Text, Graphic)

void Text::Reflect(Reflector& r) {
    r.Field("text", &Text::_text)
        .Field("font", &Text::_font)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("wrap", &Text::_wrap)
        .Field("lineSpacing", &Text::_lineSpacing);
}

std::shared_ptr<Font> Text::GetFont() const { return _font ? _font : Font::Default(); }

int Text::PixelSize() const {
    Canvas* c = GetCanvas();
    float scale = c ? c->ScaleFactor() * GetTransform().LossyScale().x / c->GetTransform().LossyScale().x : 1.f;
    // The lower bound matters because callers divide by this value. Font size 14 at a scale of 1.5
    // gives 21.
    return std::clamp(int(std::lround(float(_fontSize) * scale)), 1, 256);
}

// Breaks greedily at the last space that fits. The result has at least one line, even for empty
// text, so callers may compute size() - 1.
std::vector<Text::Line> Text::Layout(Font& font, int px, float maxWidth) const {
    std::vector<Line> lines(1);
    size_t lastSpace = SIZE_MAX; // index in the current line's chars
    float widthAtSpace = 0.f;
    auto advance = [&](Line& l, uint32_t cp) {
        GlyphQuad q;
        if (!font.Glyph(px, cp, q)) return 0.f;
        // Kerning depends on the previous character of the same line, so characters moved to a new
        // line are measured again there.
        float k = l.chars.empty() ? 0.f : font.Kerning(px, l.chars.back(), cp);
        return q.advance + k;
    };
    for (size_t pos = 0; pos < _text.size();) {
        uint32_t cp = Font::DecodeUtf8(_text, pos);
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            lastSpace = SIZE_MAX;
            continue;
        }
        Line& l = lines.back();
        float a = advance(l, cp);
        // A space never causes a break, and the first character of a line is accepted however
        // narrow the limit, so the loop always moves on.
        if (_wrap && cp != ' ' && l.width + a > maxWidth && !l.chars.empty()) {
            Line next;
            if (lastSpace != SIZE_MAX) {
                // The space at the break is dropped and the rest moves down. At 10 pixels a
                // character and a limit of 40, "ab cd" overflows at "d": "ab" stays with width 20,
                // and "c" moves down to be joined by "d". Without a space the word itself is
                // split.
                std::vector<uint32_t> tail(l.chars.begin() + long(lastSpace) + 1, l.chars.end());
                l.chars.resize(lastSpace);
                l.width = widthAtSpace;
                for (uint32_t c : tail) {
                    next.width += advance(next, c);
                    next.chars.push_back(c);
                }
            }
            lines.push_back(std::move(next));
            lastSpace = SIZE_MAX;
            // The push may have moved the lines in memory, so the reference l must not be used
            // from here on.
            Line& n = lines.back();
            a = advance(n, cp);
            n.chars.push_back(cp);
            n.width += a;
            continue;
        }
        if (cp == ' ') {
            lastSpace = l.chars.size();
            widthAtSpace = l.width;
        }
        l.chars.push_back(cp);
        l.width += a;
    }
    // Trailing spaces take no room when aligning.
    for (Line& l : lines)
        while (!l.chars.empty() && l.chars.back() == ' ') {
            GlyphQuad q;
            font.Glyph(px, ' ', q);
            l.width -= q.advance;
            l.chars.pop_back();
        }
    return lines;
}

std::vector<std::string> Text::Lines() const {
    std::vector<std::string> out;
    auto font = GetFont();
    if (!font) return out;
    int px = PixelSize();
    // Pixels per canvas unit: at 21 pixels for size 14 this is 1.5, and a rectangle 100 units wide
    // wraps at 150 pixels.
    float perUnit = float(px) / float(_fontSize);
    for (const Line& l : Layout(*font, px, LocalRect().width * perUnit)) {
        std::string s;
        for (uint32_t cp : l.chars) {
            if (cp < 0x80) s += char(cp);
            else if (cp < 0x800) s += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
            else s += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
        }
        out.push_back(s);
    }
    return out;
}

float Text::PreferredWidth() const {
    auto font = GetFont();
    if (!font) return 0.f;
    int px = PixelSize();
    float w = 0.f;
    // An infinite limit turns wrapping off, leaving only the line breaks in the text.
    for (const Line& l : Layout(*font, px, INFINITY)) w = std::max(w, l.width);
    return w * float(_fontSize) / float(px);
}

float Text::PreferredHeight() const {
    auto font = GetFont();
    if (!font) return 0.f;
    int px = PixelSize();
    // Unlike the width, the height depends on the current rectangle, because the text is wrapped
    // to it first.
    size_t n = Layout(*font, px, LocalRect().width * float(px) / float(_fontSize)).size();
    float h = font->Ascent(px) - font->Descent(px) + float(n - 1) * font->LineHeight(px) * _lineSpacing;
    return h * float(_fontSize) / float(px);
}

UiTexture* Text::MainTexture() {
    auto font = GetFont();
    return font ? font->AtlasTexture(PixelSize()).get() : nullptr;
}

void Text::PrepareForDraw() {
    auto font = GetFont();
    if (!font || _text.empty()) return;
    const int px = PixelSize();
    GlyphQuad q;
    // Only the request counts; the quad is discarded. The renderer does this for all visible
    // graphics before it builds any mesh.
    for (size_t pos = 0; pos < _text.size();) font->Glyph(px, Font::DecodeUtf8(_text, pos), q);
}

void Text::PopulateMesh(UiMesh& mesh) {
    auto font = GetFont();
    if (!font || _text.empty()) return;
    Rect r = LocalRect();
    int px = PixelSize();
    float toUnits = float(_fontSize) / float(px);
    float toPx = 1.f / toUnits;
    auto lines = Layout(*font, px, r.width * toPx);
    float lineH = font->LineHeight(px) * _lineSpacing;
    float blockH = font->Ascent(px) - font->Descent(px) + float(lines.size() - 1) * lineH;
    // Work in pixels from the rectangle's lower-left corner, snapping the pen
    // to whole pixels so glyphs map one to one onto the screen.
    float top = r.height * toPx - (r.height * toPx - blockH) * AnchorRow(_alignment);
    // With a rectangle 40 pixels high, a block of 20 and middle alignment, top is 30; an ascent of
    // 15 puts the first baseline at 15.
    float baseline = std::round(top - font->Ascent(px));
    for (const Line& l : lines) {
        float pen = std::round((r.width * toPx - l.width) * AnchorColumn(_alignment));
        uint32_t prev = 0;
        for (uint32_t cp : l.chars) {
            GlyphQuad q;
            if (!font->Glyph(px, cp, q)) continue;
            if (prev) pen += font->Kerning(px, prev, cp);
            prev = cp;
            if (cp != ' ' && q.x1 > q.x0) {
                // The pen itself keeps its fraction and only the drawn position is rounded, so
                // rounding errors do not add up along the line.
                float x0 = std::round(pen) + q.x0, x1 = std::round(pen) + q.x1;
                float y0 = baseline + q.y0, y1 = baseline + q.y1;
                // Vertices are white because the renderer multiplies them by the graphic's colour.
                mesh.AddQuad({r.x + x0 * toUnits, r.y + y0 * toUnits}, {r.x + x1 * toUnits, r.y + y1 * toUnits},
                             {q.u0, q.v0}, {q.u1, q.v1}, Color::White());
            }
            pen += q.advance;
        }
        // A whole-pixel step keeps every later baseline on the pixel grid.
        baseline -= std::round(lineH);
    }
}

} // namespace engine
