#pragma once
// A text label: UTF-8 text in a font at a size in canvas units, aligned in
// its rectangle, wrapped at word boundaries when it is wider (unless wrapping
// is off), in the graphic's colour. Glyphs are rasterised at the pixel size
// the text covers on screen, so a label stays sharp whatever the canvas scale.
// Without a font of its own the label uses the game's default font.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
    ENGINE_TYPE(Text)

public:
    static void Reflect(Reflector& r);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool w) { _wrap = w; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }
    // The font drawn with (the default font when none is set).
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> f) { _font = std::move(f); }

    // Lines after wrapping in the current rectangle, and the width and height
    // the unwrapped text needs, in canvas units.
    std::vector<std::string> Lines() const;
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Pixel size glyphs are rasterised at, from the canvas scale.
    int PixelSize() const;

    void PrepareForDraw() override;
    void PopulateMesh(UiMesh& mesh) override;
    UiTexture* MainTexture() override;

private:
    struct Line {
        std::vector<uint32_t> chars;
        float width = 0; // pixels
    };
    std::vector<Line> Layout(Font& font, int px, float maxWidthPx) const;

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.f;
};

} // namespace engine
