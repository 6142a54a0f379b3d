/*
 * Stacks collected products in a spiral on the cart and takes them off again. Start hooks the
 * character's events: a collected product goes through AddToCart, which makes a pile element and
 * lets StartFlight carry the product to it, while obstacle hits go to the two DestroyProducts. The
 * first products up to the limit go into `_visibleProducts`, later ones into `_invisibleProducts`,
 * and `_productToElement` leads from a product back to its element. A visible element's Index must
 * match its place in the list, so the visible list is only cut from its top end.
 */
#include "game/gameplay/pile/PlayerCart.h"

#include "engine/physics/Physics.h"

#include "game/economy/RunBuffs.h"

#include "engine/core/Reflection.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/pile/LookAtComponent.h"
#include "game/gameplay/pile/PileElement.h"
#include "game/gameplay/pile/SpringDamper.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/CollectableProduct.h"

namespace game {

void PlayerCart::Reflect(engine::Reflector& r) {
    r.Field("_visibleProductsLimit", &PlayerCart::_visibleProductsLimit)
        .Field("_spiralMaxHeight", &PlayerCart::_spiralMaxHeight)
        .Field("_spiralMinRadius", &PlayerCart::_spiralMinRadius)
        .Field("_spiralMaxRadius", &PlayerCart::_spiralMaxRadius)
        .Field("_spiralCurvature", &PlayerCart::_spiralCurvature)
        .Field("_playerCharacter", &PlayerCart::_playerCharacter)
        .Field("_pileTransform", &PlayerCart::_pileTransform)
        .Field("_productScale", &PlayerCart::_productScale)
        .Field("_pileSpringTargetTransform", &PlayerCart::_pileSpringTargetTransform)
        .Field("_pileElementTpl", &PlayerCart::_pileElementTpl)
        .Field("_upwardBobCurve", &PlayerCart::_upwardBobCurve)
        .Field("_tweenCurve", &PlayerCart::_tweenCurve)
        .Field("_upwardBobModifier", &PlayerCart::_upwardBobModifier)
        .Field("_tweenDuration", &PlayerCart::_tweenDuration);
}
ENGINE_COMPONENT(PlayerCart, engine::Behaviour)

namespace {
void SetShown(CollectableProduct& product, bool shown) {
    // Leaves an object already in the wanted state alone.
    if (product.GetGameObject().ActiveSelf() != shown) product.GetGameObject().SetActive(shown);
}
} // namespace

void PlayerCart::Start() {
    // "Bigger Cart": more places on the pile before products are kept hidden.
    _visibleProductsLimit = RunBuffs::PileLimit(_visibleProductsLimit);
    // Without a character no event is hooked, and OnDestroy skips the matching removals.
    if (!_playerCharacter) return;
    _playerCharacter->OnProductCollected.Add(this, &PlayerCart::AddToCart);
    _obstacleHandle = _playerCharacter->OnObstacleCollided.Add(
        [this](BaseObstacle* obstacle, int32_t count) { DestroyProducts(obstacle, count); });
    _hangingHandle = _playerCharacter->OnHangingObstacleCollided.Add(
        [this](HangingObstacle* obstacle, const std::vector<CollectableProduct*>& products) {
            DestroyProducts(obstacle, products);
        });
}

void PlayerCart::FixedUpdate() {
    // What the run has left this far behind the cart is never seen again:
    // the physics lets it rest.
    const engine::Transform& t = GetTransform();
    engine::Physics::SetFocus(t.Position(), t.Forward(), REST_BEHIND);
}

void PlayerCart::OnDestroy() {
    engine::Physics::ClearFocus();
    // The character's events may outlive the cart (the cart is a child object).
    if (_playerCharacter) {
        // The member function is removed by its owner; the two lambdas need the handles kept from
        // Start.
        _playerCharacter->OnProductCollected.RemoveOwner(this);
        _playerCharacter->OnObstacleCollided.Remove(_obstacleHandle);
        _playerCharacter->OnHangingObstacleCollided.Remove(_hangingHandle);
    }
}

// Hidden products are not counted: 5 shown with a limit of 20 give 0.25. A limit of zero or less
// gives 0 instead of a division.
float PlayerCart::PercentVisibleProducts() const {
    return _visibleProductsLimit > 0 ? static_cast<float>(_visibleProducts.size()) / _visibleProductsLimit : 0.f;
}

PileElement* PlayerCart::ElementOf(const CollectableProduct* product) const {
    auto it = _productToElement.find(product);
    return it == _productToElement.end() ? nullptr : it->second.Get();
}

// `time` runs from 0 at the bottom to 1 at the top. Height and angle grow evenly with it, while
// the radius moves from `_spiralMaxRadius` to `_spiralMinRadius`: with 1 and 0.4, halfway gives 1
// + (0.4 - 1) * 0.5 = 0.7.
engine::Vector3 PlayerCart::GetOffset(float time) const {
    float radius = _spiralMaxRadius + (_spiralMinRadius - _spiralMaxRadius) * time;
    engine::Quaternion turn = engine::Quat::AngleAxis(_spiralCurvature * time, engine::Vec3::up);
    return turn * engine::Vec3::forward * radius + engine::Vec3::up * (_spiralMaxHeight * time);
}

PileElement* PlayerCart::CreateNewPileElement() {
    if (!_pileElementTpl) return nullptr;
    return engine::Instantiate(*_pileElementTpl, _pileTransform.Get(), false);
}

void PlayerCart::AddToCart(IProduct* addedProduct) {
    auto* product = dynamic_cast<CollectableProduct*>(addedProduct);
    // This test also protects the divisions by the limit below and in StartFlight, and the
    // remainder taken for hidden slots.
    if (!product || _visibleProductsLimit <= 0) return;
    product->GetTransform().SetParent(nullptr, true);

    PileElement* element = CreateNewPileElement();
    if (!element) return;
    _productToElement[product] = engine::Ref<PileElement>(element);

    bool visible = static_cast<int32_t>(_visibleProducts.size()) < _visibleProductsLimit;
    int32_t slot;
    // Slots count from 1. With a limit of 10, the third shown product gets slot 3, Index 2 and t =
    // 0.3. Hidden ones wrap round the same spiral: the twelfth gets 12 % 10 = 2, so t = 0.2, and
    // the tenth gets slot 0 and Index -1.
    if (visible) {
        _visibleProducts.emplace_back(element);
        slot = static_cast<int32_t>(_visibleProducts.size());
    } else {
        _invisibleProducts.emplace_back(element);
        slot = static_cast<int32_t>(_invisibleProducts.size()) % _visibleProductsLimit;
    }
    element->Index = slot - 1;
    element->Product = engine::Ref<CollectableProduct>(product);

    float t = static_cast<float>(slot) / _visibleProductsLimit;
    engine::Vector3 offset = GetOffset(t);

    engine::Transform& et = element->GetTransform();
    et.SetParent(_pileTransform.Get(), true);
    if (_pileSpringTargetTransform) et.SetPosition(_pileSpringTargetTransform->Position());
    // The element starts 0.1 above its spot. The offset is added in the pile's frame, so the
    // parent must be set before this.
    et.SetLocalPosition(et.LocalPosition() + offset + engine::Vec3::up * 0.1f);

    if (SpringDamper* spring = element->Damper()) {
        spring->SetEnabled(true);
        // Falls with height: slot 3 of 10 gets 0.7, the top slot 0.
        spring->SetStabilize(1.f - t);
        spring->SetTarget(_pileSpringTargetTransform.Get());
        spring->SetOffset(offset);
    }
    if (LookAtComponent* look = element->LookAt()) {
        // Negated because LookAtComponent subtracts the rotated offset: the point it uses is the
        // cart's position plus the level part of the spiral offset, turned with the cart.
        look->SetOffset(-engine::Vector3(offset.x, 0.f, offset.z));
        look->SetTarget(&GetTransform());
    }

    engine::Quaternion endRotation = engine::Random::RotationUniform();
    if (!visible) {
        // After a hanging obstacle the visible pile can be shorter than the
        // hidden slot; the hidden product then keeps a random turn.
        if (slot < static_cast<int32_t>(_visibleProducts.size()) && _visibleProducts[slot])
            endRotation = _visibleProducts[slot]->GetTransform().Rotation();
    }
    StartFlight(*element, visible, endRotation);
}

// Flies the product to its element, then parents it there. The element must already hold its
// Product, which is read here without a test.
void PlayerCart::StartFlight(PileElement& element, bool visible, const engine::Quaternion& endRotation) {
    // The callbacks keep Refs and test them on every call, as either object may be gone before the
    // flight ends.
    engine::Ref<PileElement> elementRef(&element);
    engine::Ref<CollectableProduct> productRef = element.Product;
    engine::Transform& pt = element.Product->GetTransform();
    const engine::Quaternion startRotation = pt.Rotation();
    const engine::Vector3 startScale = pt.LocalScale();
    const engine::Vector3 endScale = startScale * _productScale;

    element.Tweener =
        engine::Tweens::Value(0.f, 1.f, _tweenDuration,
                              [this, elementRef, productRef, startRotation, endRotation, startScale,
                               endScale](float x) {
                                  // A product knocked off in flight belongs to its fall; the tween
                                  // must no longer move it.
                                  if (!elementRef || !productRef || productRef->IsDropped) return;
                                  float a = _tweenCurve.Evaluate(x);
                                  float fill = static_cast<float>(_visibleProducts.size()) / _visibleProductsLimit;
                                  // The arc flattens as the pile fills, from the full modifier
                                  // when empty to 0.3 of it when full. With a modifier of 1 and 5
                                  // of 10 places taken it is 1 - 0.7 * 0.5 = 0.65.
                                  float bob = _upwardBobModifier + (0.3f * _upwardBobModifier - _upwardBobModifier) * fill;
                                  engine::Transform& p = productRef->GetTransform();
                                  engine::Vector3 current = p.Position();
                                  engine::Vector3 goal = elementRef->GetTransform().Position();
                                  // Each step covers the share `a` of the distance still left, not
                                  // of the whole flight: 2 m away with a = 0.5 moves 1 m. The goal
                                  // is read anew each time, so a swaying element is followed.
                                  // Clamping stops a curve above 1 from carrying it past the goal.
                                  p.SetPosition(current + engine::Mathf::Clamp01(a) * (goal - current) +
                                                engine::Vec3::up * (bob * _upwardBobCurve.Evaluate(x)));
                                  // Turn and scale start from the values saved at take-off, so
                                  // unlike the position they follow the curve directly.
                                  p.SetRotation(engine::Quat::Slerp(startRotation, endRotation, a));
                                  p.SetLocalScale(startScale + (endScale - startScale) * engine::Mathf::Clamp01(a));
                              })
            .SetTarget(&element)
            .OnComplete([elementRef, productRef, visible] {
                if (!elementRef || !productRef || productRef->IsDropped) return;
                // A product beyond the limit is switched off only here, on landing, not at
                // take-off.
                SetShown(*productRef, visible);
                engine::Transform& p = productRef->GetTransform();
                p.SetParent(&elementRef->GetTransform(), true);
                p.SetLocalPosition(engine::Vector3(0.f));
            });
}

// Takes one place off the pile. The lists are not touched, so the caller must cut the entry
// afterwards.
void PlayerCart::DestroyElement(PileElement& element) {
    if (CollectableProduct* product = element.Product.Get()) {
        // The product may have been hidden on landing and has to be seen falling.
        SetShown(*product, true);
        _productToElement.erase(product);
        // Dropped before the element is destroyed, since a landed product is its child.
        product->Drop();
    }
    element.Tweener.Kill();
    engine::World::Destroy(&element.GetGameObject());
}

// Takes hidden products first, then shown ones from the top. With 3 hidden and 10 shown, a count
// of 5 removes all 3 hidden and the shown places 8 and 9, leaving 8. A count of 2 gives 2 - 3 = -1
// for the shown ones, clamped to 0, and a count beyond the pile just empties it.
void PlayerCart::DestroyProducts(BaseObstacle* /*obstacle*/, int32_t productsDestroyed) {
    if (productsDestroyed <= 0) return;
    const auto hidden = static_cast<int32_t>(_invisibleProducts.size());
    const auto visible = static_cast<int32_t>(_visibleProducts.size());
    int32_t fromHidden = std::min(hidden, productsDestroyed);
    int32_t fromVisible = std::clamp(productsDestroyed - hidden, 0, visible);

    for (int32_t i = hidden - fromHidden; i < hidden; ++i)
        if (_invisibleProducts[i]) DestroyElement(*_invisibleProducts[i]);
    for (int32_t i = visible - fromVisible; i < visible; ++i)
        if (_visibleProducts[i]) DestroyElement(*_visibleProducts[i]);
    // Cut only after the loops, which still index the old lengths; the places that remain keep
    // their Index.
    _invisibleProducts.resize(static_cast<size_t>(hidden - fromHidden));
    _visibleProducts.resize(static_cast<size_t>(visible - fromVisible));
}

// Breaks the shown pile at the lowest product hit. With 10 shown and hits at Index 7 and 4, places
// 4 to 9 go and 4 remain. The hidden list is not changed.
void PlayerCart::DestroyProducts(HangingObstacle* /*obstacle*/, const std::vector<CollectableProduct*>& products) {
    const auto visibleAtEntry = static_cast<int32_t>(_visibleProducts.size());
    PileElement* lowest = nullptr;
    for (CollectableProduct* product : products) {
        PileElement* element = ElementOf(product);
        if (element && (!lowest || element->Index < lowest->Index)) lowest = element;
    }
    // Every product hit is dropped, even one with no element in the pile, so this comes before the
    // early return.
    for (CollectableProduct* product : products)
        if (product) product->Drop();
    if (!lowest) return;

    // Index is -1 for a hidden product whose slot wrapped to 0; the cut then starts at the bottom.
    int32_t from = std::max(0, lowest->Index);
    for (int32_t i = from; i < visibleAtEntry; ++i)
        if (_visibleProducts[i]) DestroyElement(*_visibleProducts[i]);
    // Without the test, a `from` beyond the list would make resize add empty places.
    if (from < visibleAtEntry) _visibleProducts.resize(static_cast<size_t>(from));
}

// Like DestroyElement, but drops the product without force and returns it, or null if none is
// found. The caller must cut the list entry.
IProduct* PlayerCart::DropElement(PileElement& element) {
    element.GetGameObject().SetActive(true);
    CollectableProduct* product = element.Product.Get();
    if (!product) product = element.GetGameObject().GetComponentInChildren<CollectableProduct>(true);
    if (product) {
        SetShown(*product, true);
        _productToElement.erase(product);
        product->DropWithoutForce();
    }
    element.Tweener.Kill();
    engine::World::Destroy(&element.GetGameObject());
    return product;
}

std::vector<IProduct*> PlayerCart::DropElements() {
    std::vector<IProduct*> result;
    // Goes from the top down to place 1, so the result lists the highest product first: with 4
    // places it visits 3, 2 and 1. With none or one the loop does not run. Hidden products are not
    // included.
    for (size_t i = _visibleProducts.size(); i-- > 1;) {
        if (!_visibleProducts[i]) continue;
        if (IProduct* product = DropElement(*_visibleProducts[i])) result.push_back(product);
    }
    // The thrown places are gone; only the bottom one stays in the cart.
    if (_visibleProducts.size() > 1) _visibleProducts.resize(1);
    return result;
}

} // namespace game
