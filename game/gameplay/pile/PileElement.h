#pragma once
// One place on the cart's spiral pile: held by a spring toward its spot and
// turned toward the cart's axis; the product sits on it once its flight is
// over.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace game {

class CollectableProduct;
class LookAtComponent;
class SpringDamper;

class PileElement : public engine::Behaviour {
    ENGINE_TYPE(PileElement)

public:
    static void Reflect(engine::Reflector& r) {}

    engine::Ref<CollectableProduct> Product;
    engine::Tween Tweener;
    // For a visible element, its index in the cart's visible list.
    int32_t Index = 0;

    SpringDamper* Damper() const { return _springDamper.Get(); }
    LookAtComponent* LookAt() const { return _lookAtComponent.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<SpringDamper> _springDamper;
    engine::Ref<LookAtComponent> _lookAtComponent;
};

} // namespace game
