#pragma once
// The colour of the side bars a window wider than the game's area shows
// around it (see Screen), set when the component becomes active and kept
// for the rest of the run:
//   {"type": "ScreenBars", "color": "#1B3A6B"}
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class ScreenBars final : public Component {
    ENGINE_TYPE(ScreenBars)

public:
    static void Reflect(Reflector& r);
    const Color& GetColor() const { return _color; }

protected:
    void OnEnable() override;

private:
    Color _color{0.f, 0.f, 0.f, 1.f};
};

} // namespace engine
