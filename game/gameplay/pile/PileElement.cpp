/*
 * Caches the spring and look-at parts of one pile place for the cart, and ends the place's flight
 * tween when the place is destroyed.
 */
#include "game/gameplay/pile/PileElement.h"

#include "engine/core/Reflection.h"

#include "game/gameplay/pile/LookAtComponent.h"
#include "game/gameplay/pile/SpringDamper.h"
#include "game/gameplay/shelves/CollectableProduct.h"

namespace game {

ENGINE_COMPONENT(PileElement, engine::Behaviour)

void PileElement::Awake() {
    _springDamper = engine::Ref<SpringDamper>(GetComponent<SpringDamper>());
    _lookAtComponent = engine::Ref<LookAtComponent>(GetComponent<LookAtComponent>());
}

void PileElement::OnDestroy() { Tweener.Kill(); }

} // namespace game
