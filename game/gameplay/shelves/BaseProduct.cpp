/*
 * Moves a taken product to the loose layer; where that layer isn't defined the index is negative
 * and the object stays on its old one.
 */
#include "game/gameplay/shelves/BaseProduct.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"

namespace game {

ENGINE_ABSTRACT_COMPONENT(BaseProduct, engine::Behaviour)

void BaseProduct::TakeOffShelf() {
    const int LOOSE = engine::Layers::NameToLayer("LooseProduct");
    if (LOOSE >= 0) GetGameObject().SetLayer(LOOSE);
}

} // namespace game
