#include "game/gameplay/shelves/BaseProduct.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_ABSTRACT_COMPONENT(BaseProduct, engine::Behaviour)

} // namespace game
