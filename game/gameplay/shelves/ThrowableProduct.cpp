/*
 * Turns a standing product into a falling one. Interact detaches it, marks it as used, adds a
 * random spin and works out a landing point; Fall stores both ends of the path, and Update moves
 * the product along it. The optional _currentFallTime is the state of the fall: while it is empty,
 * Update does nothing.
 */
#include "game/gameplay/shelves/ThrowableProduct.h"

#include "engine/core/Reflection.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/MathfHelper.h"
#include "game/services/Sound.h"

namespace game {

void ThrowableProduct::Reflect(engine::Reflector& r) {
    r.Field("_fallTime", &ThrowableProduct::_fallTime)
        .Field("_fallCurve", &ThrowableProduct::_fallCurve)
        .Field("_fallHeight", &ThrowableProduct::_fallHeight)
        .Field("_minMaxXOffset", &ThrowableProduct::_minMaxXOffset)
        .Field("_minMaxZOffset", &ThrowableProduct::_minMaxZOffset)
        .Field("_angularMaxImpulse", &ThrowableProduct::_angularMaxImpulse);
}
ENGINE_COMPONENT(ThrowableProduct, BaseProduct)

void ThrowableProduct::Awake() { _rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

// Stays false after the first hit, which is also how ShelfStock::Feel learns that the slot is
// taken.
bool ThrowableProduct::CanInteract() const {
    if (_interacted) return false;
    return Enabled();
}

void ThrowableProduct::Interact(PlayerCharacter& character) {
    GetTransform().SetParent(nullptr, true);
    _interacted = true;
    TakeOffShelf();
    float xOffset = engine::Random::Range(_minMaxXOffset.x, _minMaxXOffset.y);
    float zOffset = engine::Random::Range(_minMaxZOffset.x, _minMaxZOffset.y);

    engine::Vector3 product = GetTransform().Position();
    engine::Vector3 runner = character.GetTransform().Position();
    engine::Vector3 toRunner = runner - product;
    // Dropping the height keeps the direction level, so its full length goes into the sideways
    // offset.
    toRunner.y = 0.f;
    toRunner = engine::Vec3::Normalized(toRunner);
    engine::Vector3 forward = character.GetTransform().Forward();

    if (_rb) {
        // A kinematic body does not respond to torque, so it is released before the spin is added.
        _rb->SetIsKinematic(false);
        engine::Vector3 spin = engine::Random::InsideUnitSphere() * (engine::Random::Value() * _angularMaxImpulse);
        _rb->AddTorque(spin * glm::radians(1.f), engine::ForceMode::VelocityChange);
    }
    // With the product at x = 2, the runner at x = 0 on the same z and facing +z, offsets of 0.8
    // and 1 give a landing point at x = 1.2, one unit further along z, at the runner's height.
    Fall(engine::Vector3(product.x + toRunner.x * xOffset + forward.x * zOffset, runner.y,
                         product.z + toRunner.z * xOffset + forward.z * zOffset));
    Sound::PlayRandomBySuffix("ProductThrow", 3);
}

void ThrowableProduct::Fall(const engine::Vector3& fallPosition) {
    _currentFallTime = 0.f;
    _startFallPosition = GetTransform().Position();
    _endFallPosition = fallPosition;
}

void ThrowableProduct::Update() {
    // Tests whether a time is present, not whether it is zero: Fall stores 0 to begin.
    if (!_currentFallTime) return;
    float time = *_currentFallTime;
    // A fall time of zero goes straight to the end of the curve instead of dividing by zero.
    float a = _fallCurve.Evaluate(_fallTime > 0.f ? time / _fallTime : 1.f);
    GetTransform().SetPosition(MathfHelper::LerpPosition(_startFallPosition, _endFallPosition, _fallHeight, a));
    // The arc carries it; gravity must not pile up speed for the release.
    if (_rb && !_rb->IsKinematic()) _rb->SetVelocity(engine::Vector3(0.f));
    time += engine::Time::DeltaTime();
    if (time > _fallTime) _currentFallTime.reset();
    else _currentFallTime = time;
}

} // namespace game
