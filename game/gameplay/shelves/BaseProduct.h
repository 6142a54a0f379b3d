#pragma once
// A product on a shelf: interactive while its component is enabled; what
// taking it does is up to the kind of product. Once taken it moves to the
// "LooseProduct" layer, which the runner's hand sensors ("Sensor") do not
// feel: the pile riding in front of the hands and the products lying on the
// floor cost them nothing (physics.json).
#include "engine/core/Behaviour.h"
#include "game/gameplay/shelves/IProduct.h"

namespace game {

class BaseProduct : public engine::Behaviour, public IProduct {
    ENGINE_TYPE(BaseProduct)

public:
    static void Reflect(engine::Reflector& r) {}
    bool CanInteract() const override { return Enabled(); }
    void Interact(PlayerCharacter& character) override {}

protected:
    // Off the shelf for good: out of the sensors' reach.
    void TakeOffShelf();
};

} // namespace game
