#pragma once
// The player's runner: owns the run's score (the products it carries), takes
// what its hand sensors touch, takes the hits of obstacles and raises the
// events through which the cart pile grows and shrinks. Stands still until
// launched on a track.
//
// Template fields: "_minForce", "_maxForce" (throw speeds at the checkout),
// "_moveOnStart", "_cart", "_cameraTarget", "_handController", "_lhSensor",
// "_rhSensor". Found by itself: the PlayerMovement on the same object, the
// PlayerFeedbacks, the IKBody and the ModelController below it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tween/Tween.h"

namespace engine {
class IKBody;
}

namespace game {

class BaseObstacle;
class CashBox;
class CollectableProduct;
class HandController;
class HangingObstacle;
class IProduct;
class ModelController;
class PlayerCart;
class PlayerFeedbacks;
class PlayerMovement;
class PlayerProductSensor;
class PlayerTrack;

class PlayerCharacter : public engine::Behaviour {
    ENGINE_TYPE(PlayerCharacter)

public:
    static void Reflect(engine::Reflector& r);

    using ObstacleCollidedDelegate = engine::Event<BaseObstacle*, int32_t>;

    engine::Event<IProduct*> OnProductCollected;
    ObstacleCollidedDelegate OnObstacleCollided;
    engine::Event<HangingObstacle*, const std::vector<CollectableProduct*>&> OnHangingObstacleCollided;

    // Starts following `track` and running.
    void Launch(PlayerTrack& track);
    void Stop();
    void Win();
    void Lose();
    // The finish: glides to the cash box's stop point, throws the pile out of
    // the cart, then calls `callback`.
    void MoveToCashBox(CashBox& cashBox, std::function<void()> callback);

    // Called by a collectable product when the runner has taken it.
    void CollectProduct(IProduct& product);
    void NotifyCollideObstacle(BaseObstacle& obstacle);
    void NotifyCollideHangingObstacle(HangingObstacle* obstacle,
                                      const std::vector<CollectableProduct*>& collidedProducts);

    engine::Transform* CameraTarget() const { return _cameraTarget.Get(); }
    double PathPercentage() const;
    int32_t CollectedProductsScore() const { return _collectedProductsCount.Value(); }
    void SetCollectedProductsScore(int32_t value) { _collectedProductsCount.SetValue(value); }
    engine::Observable<int32_t> CollectedProductsCountAsObservable() const {
        return _collectedProductsCount.AsObservable();
    }

    PlayerCart* Cart() const { return _cart.Get(); }
    PlayerMovement* Movement() const { return _movement.Get(); }
    HandController* Hands() const { return _handController.Get(); }
    ModelController* Model() const { return _modelController.Get(); }
    bool IsMovingToCashBox() const { return _moveTween.IsActive(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // "Quick Hands": the hand sensors and the reach box grow sideways.
    void ApplyReachBuff();
    void NotifySenseProduct(IProduct* product);
    void ThrowProducts();

    float _minForce = 1.f;
    float _maxForce = 3.f;
    bool _moveOnStart = false;
    engine::Ref<PlayerCart> _cart;
    engine::Ref<engine::Transform> _cameraTarget;
    engine::Ref<HandController> _handController;
    engine::Ref<PlayerProductSensor> _lhSensor;
    engine::Ref<PlayerProductSensor> _rhSensor;
    engine::Ref<PlayerMovement> _movement;
    engine::Ref<ModelController> _modelController;
    engine::ReactiveProperty<int32_t> _collectedProductsCount{0};
    engine::Ref<PlayerFeedbacks> _feedbacks;
    engine::Vector3 _initialPosition{0.f};
    engine::Vector3 _initialDirection{0.f, 0.f, 1.f};
    engine::Ref<engine::Transform> _desiredPoint;
    engine::Ref<engine::IKBody> _biped;
    engine::Tween _moveTween;
    std::function<void()> _cashBoxCallback;
};

} // namespace game
