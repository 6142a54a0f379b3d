#pragma once
// The cart and the pile above it: every collected product flies in and takes
// a place on a spiral that winds upward and inward, so the pile grows into a
// swaying cone. Only the first places are shown; further products are kept
// and counted as hidden places. Obstacles take products off the top; a
// hanging obstacle knocks off everything above the lowest product it hits.
//
// Template fields: "_visibleProductsLimit", "_spiralMaxHeight",
// "_spiralMinRadius", "_spiralMaxRadius", "_spiralCurvature" (degrees from
// base to top), "_playerCharacter", "_pileTransform",
// "_pileSpringTargetTransform", "_productScale", "_pileElementTpl",
// "_upwardBobCurve", "_tweenCurve", "_upwardBobModifier", "_tweenDuration".
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

namespace game {

class BaseObstacle;
class CollectableProduct;
class HangingObstacle;
class IProduct;
class PileElement;
class PlayerCharacter;

class PlayerCart : public engine::Behaviour {
    ENGINE_TYPE(PlayerCart)

public:
    static void Reflect(engine::Reflector& r);

    int32_t VisibleProductsCount() const { return static_cast<int32_t>(_visibleProducts.size()); }
    int32_t HiddenProductsCount() const { return static_cast<int32_t>(_invisibleProducts.size()); }
    float PercentVisibleProducts() const;
    bool HaveVisibleObjects() const { return !_visibleProducts.empty(); }
    int32_t VisibleProductsLimit() const { return _visibleProductsLimit; }

    void AddToCart(IProduct* addedProduct);
    // A plain obstacle hit: hidden products go first, then the top of the pile.
    void DestroyProducts(BaseObstacle* obstacle, int32_t productsDestroyed);
    // A hanging obstacle hit: the listed products and everything above the
    // lowest of them fall.
    void DestroyProducts(HangingObstacle* obstacle, const std::vector<CollectableProduct*>& products);
    // The finish: every visible place but the bottom one releases its
    // product; returns them, top first.
    std::vector<IProduct*> DropElements();
    IProduct* DropElement(PileElement& element);
    void DestroyElement(PileElement& element);
    PileElement* CreateNewPileElement();
    // The spiral spot at t (0 base .. 1 top) in the pile's frame.
    engine::Vector3 GetOffset(float time) const;

    // Bottom first.
    const std::vector<engine::Ref<PileElement>>& VisibleElements() const { return _visibleProducts; }
    // Oldest first.
    const std::vector<engine::Ref<PileElement>>& HiddenElements() const { return _invisibleProducts; }
    PileElement* ElementOf(const CollectableProduct* product) const;

    // Metres behind the cart past which fallen products and ragdolls rest.
    static constexpr float REST_BEHIND = 20.f;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartFlight(PileElement& element, bool visible, const engine::Quaternion& endRotation);

    int32_t _visibleProductsLimit = 30;
    float _spiralMaxHeight = 3.f;
    float _spiralMinRadius = 0.1f;
    float _spiralMaxRadius = 1.f;
    float _spiralCurvature = 1800.f;
    engine::Ref<PlayerCharacter> _playerCharacter;
    engine::Ref<engine::Transform> _pileTransform;
    float _productScale = 0.3f;
    engine::Ref<engine::Transform> _pileSpringTargetTransform;
    engine::Ref<PileElement> _pileElementTpl;
    engine::AnimationCurve _upwardBobCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    engine::AnimationCurve _tweenCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float _upwardBobModifier = 1.f;
    float _tweenDuration = 0.7f;
    std::vector<engine::Ref<PileElement>> _visibleProducts;
    std::vector<engine::Ref<PileElement>> _invisibleProducts;
    std::unordered_map<const CollectableProduct*, engine::Ref<PileElement>> _productToElement;
    uint64_t _obstacleHandle = 0;
    uint64_t _hangingHandle = 0;
};

} // namespace game
