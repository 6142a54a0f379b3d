/*
 * Fills a market page with offer tiles and passes the selection on to them. Init finds the line
 * template that AddItem copies whenever a new line is needed. The selection is stored in the
 * tiles, not in the page, and an offer is matched by its address, so an equal copy of it would not
 * be found.
 */
#include "game/ui/windows/market/ShopPageUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "game/autogen/ConfBaseShopItem.h"
#include "game/core/Assets.h"

namespace game {

ENGINE_COMPONENT(ShopPageUI, engine::Behaviour)

void ShopPageUI::Reflect(engine::Reflector& r) { r.Field("SlotsCount", &ShopPageUI::SlotsCount); }

void ShopPageUI::Init() {
    if (engine::Transform* t = GetGameObject().GetTransform().Find("ItemListTemplate")) {
        _itemsLineTemplate = &t->GetGameObject();
        _itemsLineTemplate->SetActive(false);
    }
}

bool ShopPageUI::HaveItemWithConf(const ConfBaseShopItem& offer) const {
    for (ShopItemUI* tile : _items)
        if (tile->ItemConf() == &offer) return true;
    return false;
}

void ShopPageUI::AddItem(const ConfBaseShopItem& offer) {
    const size_t line = _items.size() / LINE_LENGTH;
    while (_containers.size() <= line) {
        engine::GameObject* copy = Assets::Create<engine::GameObject>(_itemsLineTemplate.Get());
        copy->GetTransform().SetParent(&GetGameObject().GetTransform(), false);
        copy->SetName("Line" + std::to_string(_containers.size() + 1));
        copy->SetActive(true);
        _containers.push_back(copy);
    }
    const char* path = offer.grade == EnumGrade::LEGENDARY ? ShopItemUI::LEGENDARY_ITEM_PATH : ShopItemUI::COMMON_ITEM_PATH;
    ShopItemUI* tile = Assets::Create<ShopItemUI>(path);
    tile->GetGameObject().GetTransform().SetParent(&_containers[line]->GetTransform(), false);
    tile->Init();
    tile->GetGameObject().SetActive(true);
    _items.push_back(tile);
    // The getter goes in before SetItemConf, which draws the tile at once and would otherwise show
    // an owned offer as not purchased.
    tile->SetStateGetter(_itemStateGetter);
    tile->SetItemConf(offer);
    tile->SetClickAction(_onItemClick);
}

void ShopPageUI::SetSelectedItem(const ConfBaseShopItem& offer) {
    // One pass selects the match and unselects the rest, so an offer that is not on this page
    // clears the page's selection.
    for (ShopItemUI* tile : _items)
        if (tile->ItemConf() == &offer) tile->Selected();
        else tile->Unselected();
}

bool ShopPageUI::TryGetSelectedItemId(uint32_t& id) const {
    for (ShopItemUI* tile : _items)
        if (tile->IsSelected() && tile->ItemConf()) {
            id = tile->ItemConf()->itemAmount.protoId;
            return true;
        }
    id = 0;
    return false;
}

void ShopPageUI::ResetSelectedItem() {
    for (ShopItemUI* tile : _items) tile->Unselected();
}

} // namespace game
