/*
 * Steers the two hand targets of the arm rig. Trigger callbacks keep a list of products in reach
 * and one shelf; Update picks a single spot from them, gives it to the hand whose rest is nearer,
 * and moves both targets toward their goals at a limited speed. Start must have stored the rest
 * poses before Update can use them.
 */
#include "game/gameplay/player/HandController.h"

#include "engine/core/Reflection.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/shelves/CollectableProduct.h"

namespace game {

void HandController::Reflect(engine::Reflector& r) {
    r.Field("_leftHandTarget", &HandController::_leftHandTarget)
        .Field("_rightHandTarget", &HandController::_rightHandTarget)
        .Field("_interpSpeed", &HandController::_interpSpeed)
        .Field("_shelfReach", &HandController::_shelfReach);
}
ENGINE_COMPONENT(HandController, engine::Behaviour)

void HandController::Start() {
    // Rest positions are kept local to the left hand's parent and turned into world space again on
    // each Update, so they follow the runner. The right hand uses that same parent.
    if (_leftHandTarget) {
        _handsParent = engine::Ref<engine::Transform>(_leftHandTarget->Parent());
        _lhDefaultLocPos = _leftHandTarget->LocalPosition();
    }
    if (_rightHandTarget) _rhDefaultLocPos = _rightHandTarget->LocalPosition();
}

void HandController::OnTriggerEnter(engine::Collider& other) {
    auto* product = other.GetGameObject().GetComponent<CollectableProduct>();
    if (product && product->CanInteract()) {
        engine::Transform* t = &product->GetTransform();
        // An object with several colliders may enter more than once, and the list holds a product
        // once.
        bool known = std::any_of(_collectableTransforms.begin(), _collectableTransforms.end(),
                                 [t](const engine::Ref<engine::Transform>& r) { return r.Get() == t; });
        if (!known) _collectableTransforms.emplace_back(t);
    }
    // The last shelf entered wins; no distances are compared.
    if (other.CompareTag("Shelf")) _closestShelf = engine::Ref<engine::Transform>(&other.GetTransform());
}

void HandController::OnTriggerExit(engine::Collider& other) {
    engine::Transform* t = &other.GetTransform();
    std::erase_if(_collectableTransforms, [t](const engine::Ref<engine::Transform>& r) { return r.Get() == t; });
    // Leaving an older shelf must not clear a newer one: enter A, enter B, leave A keeps B.
    if (other.CompareTag("Shelf") && _closestShelf.Get() == t) _closestShelf.Reset();
}

// Called by PlayerCharacter::CollectProduct, so the hand lets go at once instead of waiting for a
// trigger exit.
void HandController::OnProductCollected(engine::Transform& product) {
    engine::Transform* t = &product;
    std::erase_if(_collectableTransforms, [t](const engine::Ref<engine::Transform>& r) { return r.Get() == t; });
}

void HandController::Update() {
    using engine::Vector3;
    // Products destroyed while in reach never send an exit.
    std::erase_if(_collectableTransforms, [](const engine::Ref<engine::Transform>& r) { return !r; });

    // Without a parent the stored local positions already serve as world positions.
    engine::Transform* parent = _handsParent.Get();
    Vector3 restL = parent ? parent->TransformPoint(_lhDefaultLocPos) : _lhDefaultLocPos;
    Vector3 restR = parent ? parent->TransformPoint(_rhDefaultLocPos) : _rhDefaultLocPos;
    _leftHandOnShelf = false;
    _rightHandOnShelf = false;

    const Vector3 self = GetTransform().Position();
    engine::Transform* nearest = nullptr;
    float best = 0.f;
    for (auto& ref : _collectableTransforms) {
        // Squared distance is enough to rank products and saves the square root.
        float d = engine::Vec3::SqrMagnitude(ref->Position() - self);
        if (!nearest || d < best) {
            nearest = ref.Get();
            best = d;
        }
    }

    Vector3 goalL = restL;
    Vector3 goalR = restR;
    const Vector3 forward = GetTransform().Forward();
    // `limit` > 0: a hand farther than that from the spot stays at rest.
    auto reach = [&](const Vector3& p, float lift, float limit) {
        // The nearer rest position chooses the hand, not where the hand is now, so a hand on its
        // way does not affect the choice. A tie goes to the right hand.
        bool left = engine::Vec3::SqrMagnitude(p - restL) < engine::Vec3::SqrMagnitude(p - restR);
        const Vector3& rest = left ? restL : restR;
        // Drops the part along the running direction, so the hand moves sideways and up but not
        // ahead. With rest (0.5, 1, 0), forward +z and a product at (1.5, 1.2, 3), the offset is
        // (1, 0.2, 0) and the goal, with the 0.25 lift, is (1.5, 1.45, 0).
        Vector3 offset = engine::Vec3::ProjectOnPlane(p - rest, forward);
        if (limit > 0.f && engine::Vec3::SqrMagnitude(offset) > limit * limit) return;
        (left ? goalL : goalR) = rest + offset + engine::Vec3::up * lift;
        (left ? _leftHandOnShelf : _rightHandOnShelf) = true;
    };
    // A product in reach beats the shelf and has no distance limit; only the shelf obeys
    // _shelfReach.
    if (nearest) reach(nearest->Position(), 0.25f, 0.f);
    else if (_closestShelf) reach(_closestShelf->Position(), 0.f, _shelfReach);

    float step = _interpSpeed * engine::Time::DeltaTime();
    if (_leftHandTarget) {
        _leftHandTarget->SetPosition(engine::Vec3::MoveTowards(_leftHandTarget->Position(), goalL, step));
        // The rotation switches at once while the position glides.
        _leftHandTarget->SetLocalEulerAngles(_leftHandOnShelf ? Vector3(-90.f, 0.f, 45.f) : Vector3(0.f, 45.f, 90.f));
    }
    if (_rightHandTarget) {
        _rightHandTarget->SetPosition(engine::Vec3::MoveTowards(_rightHandTarget->Position(), goalR, step));
        _rightHandTarget->SetLocalEulerAngles(_rightHandOnShelf ? Vector3(-90.f, -90.f, 45.f)
                                                                : Vector3(0.f, -90.f, -45.f));
    }
}

} // namespace game
