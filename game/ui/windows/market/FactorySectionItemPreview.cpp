/*
 * Creates a fresh game object carrying the previewer that suits a shop type, and returns the
 * component for the caller to place in the scene. A type without a previewer throws.
 */
#include "game/ui/windows/market/FactorySectionItemPreview.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/ui/windows/market/ConsumableItemPreviewer.h"
#include "game/ui/windows/market/SkinItemPreviewer.h"

namespace game {

namespace {
// A value missing from the enum's table is given as its number, so the error text still identifies
// it.
std::string ShopTypeName(EnumShopType type) {
    for (const EnumValue& v : EnumTraits<EnumShopType>::VALUES)
        if (v.value == static_cast<int32_t>(type)) return v.name;
    return std::to_string(static_cast<int32_t>(type));
}
} // namespace

BaseItemPreviewer* FactorySectionItemPreview::CreateItemPreview(EnumShopType type) {
    switch (type) {
    case EnumShopType::CONSUMABLE: return engine::GameObject::Create("ConsumablePreview")->AddComponent<ConsumableItemPreviewer>();
    case EnumShopType::SKIN: return engine::GameObject::Create("SkinPreview")->AddComponent<SkinItemPreviewer>();
    default: throw engine::Exception("Doesn't have item preview for shop type " + ShopTypeName(type));
    }
}

} // namespace game
