#pragma once
// The previewer of consumable packs: any offer's model will do.
#include "game/ui/windows/market/BaseItemPreviewer.h"

namespace game {

class ConsumableItemPreviewer : public BaseItemPreviewer {
    ENGINE_TYPE(ConsumableItemPreviewer)
public:
    static void Reflect(engine::Reflector&) {}
    void ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) override { ShowModel(itemConf, needShade); }
};

} // namespace game
