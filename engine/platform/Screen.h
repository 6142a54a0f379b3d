#pragma once
// The drawable area in pixels and its safe area (the part not covered by
// notches and system bars), as a rectangle from the bottom left.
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
    static int Width() { return _width; }
    static int Height() { return _height; }
    static float Dpi() { return _dpi; }
    static Rect SafeArea() { return _safe.width > 0 ? _safe : Rect{0, 0, float(_width), float(_height)}; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }
    static void SetSafeArea(const Rect& r) { _safe = r; }
    static void SetDpi(float dpi) { _dpi = dpi; }

private:
    static inline int _width = 405;
    static inline int _height = 720;
    static inline float _dpi = 160.f;
    static inline Rect _safe{};
};

} // namespace engine
