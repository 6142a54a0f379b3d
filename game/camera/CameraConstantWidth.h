#pragma once
// Keeps the same horizontal field of view (or orthographic width) on every
// screen shape, blending toward the design height with WidthOrHeight
// (0: keep the design width visible, 1: keep the design height).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

class CameraConstantWidth final : public engine::Behaviour {
    ENGINE_TYPE(CameraConstantWidth)

public:
    static void Reflect(engine::Reflector& r);
    // Applies the rule for the camera's current shape.
    void Apply();
    float InitialFov() const { return _initialFov; }
    float HorizontalFov() const { return _horizontalFov; }

    float WidthOrHeight = 0.f;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector2 _defaultResolution{360.f, 640.f};
    bool _debug = false;
    engine::Ref<engine::Camera> componentCamera;
    float _initialSize = 0.f;
    float _targetAspect = 0.f;
    float _initialFov = 0.f;
    float _appliedAspect = 0.f; // aspect of the last Apply
    float _horizontalFov = 120.f;
};

} // namespace game
