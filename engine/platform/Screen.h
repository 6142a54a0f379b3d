#pragma once
// The game's screen in pixels and its safe area (the part not covered by
// notches and system bars), as rectangles from the bottom left.
//
// On a phone the game's screen is the whole drawable. A desktop window wider
// than it is tall shows the game as a portrait area of the widest shape it is
// laid out for (a tablet's 3:4), centred between side bars:
// Width() and Height() are that area, and the UI, the cameras and the input
// all work in it; Viewport() places it in the window's drawable.
#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class Screen {
public:
    // Width over height of the widest game area (portrait 3:4).
    static constexpr float WIDEST_ASPECT = 3.f / 4.f;

    static int Width() { return _width; }
    static int Height() { return _height; }
    static float Dpi() { return _dpi; }
    static Rect SafeArea() { return _safe.width > 0 ? _safe : Rect{0, 0, float(_width), float(_height)}; }
    // A game screen that fills its drawable (phones, tests).
    static void SetSize(int width, int height) {
        _width = _drawableWidth = width;
        _height = _drawableHeight = height;
        _x = _y = 0;
    }
    // The window's drawable; the game's area is fitted into it.
    static void SetDrawableSize(int width, int height) {
        _drawableWidth = std::max(0, width);
        _drawableHeight = std::max(0, height);
        const int widest = static_cast<int>(std::lround(static_cast<double>(_drawableHeight) * WIDEST_ASPECT));
        _width = _drawableWidth > _drawableHeight ? std::max(1, widest) : _drawableWidth;
        _height = _drawableHeight;
        _x = (_drawableWidth - _width) / 2;
        _y = 0;
    }
    static int DrawableWidth() { return _drawableWidth; }
    static int DrawableHeight() { return _drawableHeight; }
    // The game's area in the drawable's pixels.
    static Rect Viewport() { return {float(_x), float(_y), float(_width), float(_height)}; }
    static bool HasBars() { return _width != _drawableWidth || _height != _drawableHeight; }
    // A drawable point (from the bottom left) in the game's pixels; false
    // when it lies on a side bar, outside the game.
    static bool DrawableToScreen(const Vector2& drawable, Vector2& screen) {
        screen = {drawable.x - float(_x), drawable.y - float(_y)};
        return screen.x >= 0.f && screen.y >= 0.f && screen.x < float(_width) && screen.y < float(_height);
    }
    static void SetSafeArea(const Rect& r) { _safe = r; }
    static void SetDpi(float dpi) { _dpi = dpi; }

private:
    static inline int _width = 405;
    static inline int _height = 720;
    static inline int _drawableWidth = 405;
    static inline int _drawableHeight = 720;
    static inline int _x = 0;
    static inline int _y = 0;
    static inline float _dpi = 160.f;
    static inline Rect _safe{};
};

} // namespace engine
