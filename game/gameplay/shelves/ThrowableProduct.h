#pragma once
// A product the runner's hands knock off the shelf: it falls along an arc
// toward the runner's side and then lies on the floor as a free rigid body.
// The score does not change.
//
// Template fields: "_fallTime" (seconds), "_fallCurve" (progress over
// normalised time), "_fallHeight" (units above the start), "_minMaxXOffset"
// and "_minMaxZOffset" ([min, max] units toward the runner and along its
// forward axis), "_angularMaxImpulse" (degrees per second).
#include <optional>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "game/gameplay/shelves/BaseProduct.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ThrowableProduct : public BaseProduct {
    ENGINE_TYPE(ThrowableProduct)

public:
    static void Reflect(engine::Reflector& r);

    bool CanInteract() const override;
    void Interact(PlayerCharacter& character) override;
    // Starts the fall from where the product is to `fallPosition`.
    void Fall(const engine::Vector3& fallPosition);
    bool IsFalling() const { return _currentFallTime.has_value(); }

    void Awake() override;
    void Update() override;

private:
    float _fallTime = 1.f;
    engine::AnimationCurve _fallCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float _fallHeight = 1.f;
    engine::Vector2 _minMaxXOffset{0.5f, 1.f};
    engine::Vector2 _minMaxZOffset{0.5f, 1.5f};
    float _angularMaxImpulse = 360.f;
    bool _interacted = false;
    engine::Ref<engine::Rigidbody> _rb;
    std::optional<float> _currentFallTime;
    engine::Vector3 _startFallPosition{0.f};
    engine::Vector3 _endFallPosition{0.f};
};

} // namespace game
