/*
 * Ties the runner's parts together: hand sensors report products, obstacles report hits, and this
 * class keeps the collected score and tells listeners through its events. Awake finds the
 * movement, feedback and IK parts, then Start applies the reach buff, subscribes to the sensors
 * and may launch the run. At the finish, MoveToCashBox tweens the runner to the box's point, and
 * its completion throws the pile and calls the stored callback.
 */
#include "game/gameplay/player/PlayerCharacter.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/IKBody.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/Error.h"
#include "game/economy/RunBuffs.h"
#include "game/gameplay/finish/CashBox.h"
#include "game/gameplay/obstacles/BaseObstacle.h"
#include "game/gameplay/pile/PlayerCart.h"
#include "game/gameplay/player/HandController.h"
#include "game/gameplay/player/ModelController.h"
#include "game/gameplay/player/PlayerFeedbacks.h"
#include "game/gameplay/player/PlayerProductSensor.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/gameplay/track/PlayerMovement.h"
#include "game/gameplay/track/PlayerTrack.h"
#include "game/services/Sound.h"

namespace game {

namespace {
// A hand's sensing box reaching `multiplier` times as far out to its side:
// the edge by the runner stays, the outer edge moves.
void WidenSideways(engine::BoxCollider& box, float multiplier) {
    engine::Vector3 centre = box.Center(), size = box.Size();
    const float side = centre.x < 0.f ? -1.f : 1.f;
    // Distance from the runner's middle to the box's near edge, which must not move. Centre -0.5,
    // width 0.6 and multiplier 1.5 give inner 0.2, width 0.9 and centre -0.65, so the outer edge
    // goes from -0.8 to -1.1.
    const float inner = std::abs(centre.x) - size.x * 0.5f;
    size.x *= multiplier;
    centre.x = side * (inner + size.x * 0.5f);
    box.SetSize(size);
    box.SetCenter(centre);
}
} // namespace

// Multiplies the sizes the boxes have now, so a second call would widen them again; Start calls it
// once.
void PlayerCharacter::ApplyReachBuff() {
    // Passing a base of 1 yields the bare multiplier.
    const float m = RunBuffs::Reach(1.f);
    if (m == 1.f) return;
    for (auto* sensor : {_lhSensor.Get(), _rhSensor.Get()})
        if (sensor)
            if (auto* box = sensor->GetGameObject().GetComponent<engine::BoxCollider>()) WidenSideways(*box, m);
    // The hands go for what the wider reach holds.
    if (_handController)
        if (auto* box = _handController->GetGameObject().GetComponent<engine::BoxCollider>()) {
            // The centre stays put here, so this box grows equally to both sides: width 2 with
            // multiplier 1.5 becomes 3, half a unit more on either side.
            engine::Vector3 size = box->Size();
            size.x *= m;
            box->SetSize(size);
        }
}

namespace {
// `v` turned by `degrees` toward the world's up axis.
engine::Vector3 TurnedTowardUp(const engine::Vector3& v, float degrees) {
    engine::Vector3 dir = engine::Vec3::Normalized(v);
    // The part of up at right angles to dir; turning within the plane of these two keeps the
    // heading. Forward (0, 0, 1) turned by 25 degrees gives about (0, 0.42, 0.91).
    engine::Vector3 upPerp = engine::Vec3::up - dir * glm::dot(engine::Vec3::up, dir);
    // A vector pointing straight up or down has no such part, and normalising one near zero would
    // be meaningless.
    if (engine::Vec3::SqrMagnitude(upPerp) < 1e-8f) return dir;
    upPerp = engine::Vec3::Normalized(upPerp);
    float a = glm::radians(degrees);
    return dir * std::cos(a) + upPerp * std::sin(a);
}
} // namespace

void PlayerCharacter::Reflect(engine::Reflector& r) {
    r.Field("_minForce", &PlayerCharacter::_minForce)
        .Field("_maxForce", &PlayerCharacter::_maxForce)
        .Field("_moveOnStart", &PlayerCharacter::_moveOnStart)
        .Field("_cart", &PlayerCharacter::_cart)
        .Field("_cameraTarget", &PlayerCharacter::_cameraTarget)
        .Field("_handController", &PlayerCharacter::_handController)
        .Field("_lhSensor", &PlayerCharacter::_lhSensor)
        .Field("_rhSensor", &PlayerCharacter::_rhSensor);
}
ENGINE_COMPONENT(PlayerCharacter, engine::Behaviour)

void PlayerCharacter::Awake() {
    _movement = engine::Ref<PlayerMovement>(GetComponent<PlayerMovement>());
    _feedbacks = engine::Ref<PlayerFeedbacks>(GetComponentInChildren<PlayerFeedbacks>(true));
    _biped = engine::Ref<engine::IKBody>(GetComponentInChildren<engine::IKBody>(true));
}

void PlayerCharacter::Start() {
    ApplyReachBuff();
    if (_lhSensor) _lhSensor->OnSenseProduct.Add(this, &PlayerCharacter::NotifySenseProduct);
    if (_rhSensor) _rhSensor->OnSenseProduct.Add(this, &PlayerCharacter::NotifySenseProduct);
    _modelController = engine::Ref<ModelController>(GetComponentInChildren<ModelController>(true));
    if (_modelController) _modelController->Init();
    // Comes last because Launch needs the movement found in Awake and the animator taken by Init
    // just above.
    if (_moveOnStart) {
        auto* track = engine::SceneManager::FindObjectOfType<PlayerTrack>();
        Error::Verify(track != nullptr, "Can't find PlayerTrack object on scene");
        Launch(*track);
    }
}

void PlayerCharacter::OnDestroy() {
    // The subscriptions and the tween's lambdas hold this object's address, so they must go before
    // it does.
    if (_lhSensor) _lhSensor->OnSenseProduct.RemoveOwner(this);
    if (_rhSensor) _rhSensor->OnSenseProduct.RemoveOwner(this);
    _moveTween.Kill();
}

void PlayerCharacter::Launch(PlayerTrack& track) {
    if (_movement) {
        _movement->SetTrack(&track);
        _movement->SetMovement(true);
    }
    if (_modelController) _modelController->SetRunState(true);
}

// Shared by Win and Lose, which both leave the run state before firing their trigger.
void PlayerCharacter::Stop() {
    if (_movement) _movement->SetMovement(false);
    if (_modelController) _modelController->SetRunState(false);
}

void PlayerCharacter::Win() {
    Stop();
    if (_biped) _biped->SetEnabled(false);
    if (_modelController) _modelController->Win();
}

void PlayerCharacter::Lose() {
    Stop();
    if (_modelController) _modelController->Lose();
}

double PlayerCharacter::PathPercentage() const { return _movement ? _movement->PathPercentage() : 0.0; }

// Both hands' sensors end up here, so CanInteract is asked at this moment, not taken from when the
// product was first sensed.
void PlayerCharacter::NotifySenseProduct(IProduct* product) {
    if (product && product->CanInteract()) product->Interact(*this);
}

void PlayerCharacter::CollectProduct(IProduct& product) {
    // Counted before the event fires, so listeners read a score that already includes this
    // product.
    SetCollectedProductsScore(CollectedProductsScore() + 1);
    if (_handController) {
        // IProduct gives no transform, so the cast reaches the component side of the same object;
        // a product that is no component skips this step.
        if (auto* component = dynamic_cast<engine::Component*>(&product))
            _handController->OnProductCollected(component->GetTransform());
    }
    OnProductCollected.Invoke(&product);
    Sound::PlayRandomBySuffix("Grab", 6);
}

void PlayerCharacter::NotifyCollideObstacle(BaseObstacle& obstacle) {
    if (_feedbacks) _feedbacks->PlayHit(obstacle.GetTransform().Position() + engine::Vec3::up);
    // DamagePercent acts as a fraction and the loss rounds down: 0.25 of 7 products is 1.75, so 1
    // is lost and 6 remain. A small pile may lose nothing, yet the event still fires with 0.
    auto destroyed = static_cast<int32_t>(std::floor(obstacle.DamagePercent() * CollectedProductsScore()));
    // Keeps the loss between none and all, so the score cannot drop below zero.
    destroyed = std::clamp(destroyed, 0, CollectedProductsScore());
    SetCollectedProductsScore(CollectedProductsScore() - destroyed);
    OnObstacleCollided.Invoke(&obstacle, destroyed);
}

void PlayerCharacter::NotifyCollideHangingObstacle(HangingObstacle* obstacle,
                                                   const std::vector<CollectableProduct*>& collidedProducts) {
    // An empty hit changes nothing and raises no event; it also makes the front() below valid.
    if (collidedProducts.empty()) return;
    auto lost = static_cast<int32_t>(collidedProducts.size());
    SetCollectedProductsScore(std::max(0, CollectedProductsScore() - lost));
    if (_feedbacks && collidedProducts.front())
        _feedbacks->PlayHit(collidedProducts.front()->GetTransform().Position() + engine::Vec3::up);
    OnHangingObstacleCollided.Invoke(obstacle, collidedProducts);
}

void PlayerCharacter::MoveToCashBox(CashBox& cashBox, std::function<void()> callback) {
    _desiredPoint = engine::Ref<engine::Transform>(cashBox.Point());
    Error::Verify(static_cast<bool>(_desiredPoint), "Cash box has no point for the player");
    _initialPosition = GetTransform().Position();
    _initialDirection = GetTransform().Forward();
    // Held until ThrowProducts, which the tween calls when it completes.
    _cashBoxCallback = std::move(callback);
    engine::Transform* character = _movement ? _movement->CharacterTransform() : nullptr;
    engine::Ref<engine::Transform> characterRef(character);
    // Where the character stands relative to the moving root, for example after a sidestep; the
    // tween brings its x and z to zero so that it ends on the root.
    engine::Vector3 p = character ? character->LocalPosition() : engine::Vector3(0.f);

    // An earlier walk still under way would fight this one over the same transform.
    _moveTween.Kill();
    // Lasts half a second. The references are tested on each tick, so a character or point
    // destroyed on the way is skipped.
    _moveTween = engine::Tweens::Value(0.f, 1.f, 0.5f, [this, characterRef, p](float value) {
                     float t = engine::Mathf::Clamp01(value);
                     if (characterRef)
                         characterRef->SetLocalPosition(engine::Vector3((1.f - t) * p.x, p.y, (1.f - t) * p.z));
                     if (!_desiredPoint) return;
                     GetTransform().SetPosition(_initialPosition +
                                                t * (_desiredPoint->Position() - _initialPosition));
                     engine::Vector3 dir = _initialDirection + t * (_desiredPoint->Forward() - _initialDirection);
                     // Blending two opposite directions passes through zero halfway, where there
                     // is no facing to set; the last one is kept for that tick.
                     if (engine::Vec3::SqrMagnitude(dir) > 1e-8f) GetTransform().SetForward(dir);
                 })
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(this)
                     .OnComplete([this] { ThrowProducts(); });
}

void PlayerCharacter::ThrowProducts() {
    std::vector<IProduct*> released;
    if (_cart) released = _cart->DropElements();
    if (!released.empty()) {
        // The first pass finds the height range of the released products, since the throw speed
        // depends on where each one sits within it.
        float low = 0.f, high = 0.f;
        bool first = true;
        for (IProduct* p : released) {
            auto* c = dynamic_cast<CollectableProduct*>(p);
            if (!c) continue;
            float y = c->GetTransform().Position().y;
            if (first || y < low) low = y;
            if (first || y > high) high = y;
            first = false;
        }
        engine::Vector3 forward = GetTransform().Forward();
        engine::Vector3 direction = TurnedTowardUp(forward, 25.f);
        for (IProduct* p : released) {
            auto* c = dynamic_cast<CollectableProduct*>(p);
            if (!c || !c->Body()) continue;
            engine::Rigidbody* rb = c->Body();
            // A kinematic body ignores forces, so this must come before AddForce.
            rb->SetIsKinematic(false);
            // The lowest product gets 0 and the highest 1. Heights 1, 2 and 3 with forces from 2
            // to 6 give speeds 2, 4 and 6. When all heights are equal the fraction is 0, which
            // avoids dividing by zero.
            float s = high > low ? engine::Mathf::Clamp01((c->GetTransform().Position().y - low) / (high - low)) : 0.f;
            float speed = _minForce + (_maxForce - _minForce) * s;
            // VelocityChange ignores mass, so the force fields are really speeds and heavy
            // products fly like light ones.
            rb->AddForce(direction * speed, engine::ForceMode::VelocityChange);
        }
    }
    // Taken out and cleared before the call, so it runs once and may itself start another
    // MoveToCashBox without its new callback being wiped. It runs even when nothing was released.
    auto callback = std::move(_cashBoxCallback);
    _cashBoxCallback = nullptr;
    if (callback) callback();
}

} // namespace game
