/*
 * Registers the concrete previewer whose ChangeItem goes straight to ShowModel.
 */
#include "game/ui/windows/market/ConsumableItemPreviewer.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(ConsumableItemPreviewer, game::BaseItemPreviewer)

} // namespace game
