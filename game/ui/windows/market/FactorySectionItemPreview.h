#pragma once
// Makes the previewer that fits a shop's kind of offers.
#include "game/autogen/EnumShopType.h"

namespace game {

class BaseItemPreviewer;

class FactorySectionItemPreview {
public:
    // A new scene object ("SkinPreview" or "ConsumablePreview") with its previewer.
    static BaseItemPreviewer* CreateItemPreview(EnumShopType type);
};

} // namespace game
