/*
 * Passes skin offers on to ShowModel and throws for others, naming the offer's type in the
 * message.
 */
#include "game/ui/windows/market/SkinItemPreviewer.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflection.h"
#include "game/autogen/AutogenBundle.h"
#include "game/autogen/ConfSkinShopItem.h"

namespace game {

ENGINE_COMPONENT(SkinItemPreviewer, game::BaseItemPreviewer)

void SkinItemPreviewer::ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) {
    // The cast also accepts types derived from ConfSkinShopItem.
    if (!dynamic_cast<const ConfSkinShopItem*>(&itemConf)) {
        const AutogenType* type = AutogenBundle::id2type(itemConf.CLASS_ID());
        // If the class id is not known, type is null and the message ends in
        // "game.ConfBaseShopItem".
        throw engine::Exception(std::string("SkinShopItemPreviewer: invalid type for item config ") + "game." +
                                (type ? type->name : "ConfBaseShopItem"));
    }
    ShowModel(itemConf, needShade);
}

} // namespace game
