#pragma once
// The paint of one cart skin: a material for each group of the cart's parts
// ("Basket", "Frame", "Handle", "Wheels" below the model). Every skin shares
// the one cart mesh and only repaints it (and may add decorations of its own),
// so a skin never changes how the cart drives or carries its pile.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
}

namespace game {

class CartPaint : public engine::Behaviour {
    ENGINE_TYPE(CartPaint)
public:
    static void Reflect(engine::Reflector& r);
    // Repaints the groups that have a material; the others keep the default paint.
    void Apply();

protected:
    // Templates are painted as they load, so every copy comes out painted.
    void OnAfterLoad() override { Apply(); }

private:
    std::shared_ptr<engine::Material> _basket, _frame, _handle, _wheels;
};

} // namespace game
