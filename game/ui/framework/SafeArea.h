#pragma once
// Fits its panel to the screen's safe area (clear of notches and system
// bars) once, on its first frame.
#include "engine/core/Behaviour.h"
#include "engine/platform/Screen.h"

namespace engine {
class RectTransform;
}

namespace game {

class SafeArea : public engine::Behaviour {
    ENGINE_TYPE(SafeArea)
public:
    static void Reflect(engine::Reflector&) {}
    engine::RectTransform* Panel() const { return _panel.Get(); }
    const engine::Rect& LastSafeArea() const { return _lastSafeArea; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplySafeArea(const engine::Rect& r);

    engine::Ref<engine::RectTransform> _panel;
    engine::Rect _lastSafeArea{0.f, 0.f, 0.f, 0.f};
};

} // namespace game
