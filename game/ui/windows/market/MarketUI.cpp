#include "game/ui/windows/market/MarketUI.h"

#include "engine/core/Reflection.h"
#include "game/economy/Market.h"

namespace game {

ENGINE_COMPONENT(MarketUI, game::Window)

} // namespace game
