#pragma once
// A product on a shelf: interactive while its component is enabled; what
// taking it does is up to the kind of product.
#include "engine/core/Behaviour.h"
#include "game/gameplay/shelves/IProduct.h"

namespace game {

class BaseProduct : public engine::Behaviour, public IProduct {
    ENGINE_TYPE(BaseProduct)

public:
    static void Reflect(engine::Reflector& r) {}
    bool CanInteract() const override { return Enabled(); }
    void Interact(PlayerCharacter& character) override {}
};

} // namespace game
