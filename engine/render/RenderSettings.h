#pragma once
// Scene-wide shading: hemisphere ambient (sky colour on up-facing surfaces,
// ground colour on down-facing ones) and linear distance fog. A scene sets
// them through a RenderEnvironment component.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

struct EnvironmentValues {
    Color ambientSky{0.50f, 0.53f, 0.58f, 1.f};
    Color ambientGround{0.30f, 0.28f, 0.26f, 1.f};
    bool fog = false;
    Color fogColor{0.85f, 0.88f, 0.92f, 1.f};
    float fogStart = 30.f;
    float fogEnd = 120.f;
};

class RenderSettings {
public:
    static EnvironmentValues& Current();
    static void Reset() { Current() = EnvironmentValues{}; }
};

// Applies its values to RenderSettings when it becomes active.
//   {"type": "RenderEnvironment", "ambientSky": "#C8D8F0", "ambientGround": "#8A8070",
//    "fog": true, "fogColor": "#E8EEF5", "fogStart": 30, "fogEnd": 90}
class RenderEnvironment final : public Component {
    ENGINE_TYPE(RenderEnvironment)

public:
    static void Reflect(Reflector& r);
    void Apply() const;

protected:
    void OnEnable() override { Apply(); }

private:
    Color _ambientSky = EnvironmentValues{}.ambientSky;
    Color _ambientGround = EnvironmentValues{}.ambientGround;
    bool _fog = false;
    Color _fogColor = EnvironmentValues{}.fogColor;
    float _fogStart = 30.f;
    float _fogEnd = 120.f;
};

} // namespace engine
