#pragma once
// The previewer of cart skins: only skin offers; anything else is refused and
// the model shown stays.
#include "game/ui/windows/market/BaseItemPreviewer.h"

namespace game {

class SkinItemPreviewer : public BaseItemPreviewer {
    ENGINE_TYPE(SkinItemPreviewer)
public:
    static void Reflect(engine::Reflector&) {}
    void ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) override;
};

} // namespace game
