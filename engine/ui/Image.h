#pragma once
// A picture on a canvas with a colour and a fill amount (0..1, for bars).
// The UI toolkit draws it; the fill amount is what loading bars and
// countdowns read and write.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Image : public Behaviour {
    ENGINE_TYPE(Image)
public:
    static void Reflect(Reflector& r);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { _fillAmount = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }

private:
    float _fillAmount = 1.f;
    Color _color = Color::White();
};

} // namespace engine
