/*
 * Holds a page's tiles and tells how much room is left. The order of use is Init, then the click
 * action and state getter, then AddItem for as long as CanAddItem is true, since AddItem does not
 * test the limit itself.
 */
#pragma once
// A page of the market: up to nine offer tiles in lines of three, each line a
// copy of the page's "ItemListTemplate".
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/ui/windows/market/ShopItemUI.h"

namespace engine {
class GameObject;
}

namespace game {

class ShopPageUI : public engine::Behaviour {
    ENGINE_TYPE(ShopPageUI)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr int LINE_LENGTH = 3;

    // Reflected under its own name, so a page's data can set a limit other than nine.
    int SlotsCount = 9;

    void Init();
    // Handed to tiles as AddItem makes them; tiles already on the page keep the action they have.
    void SetItemClickAction(ShopItemUI::ClickAction action) { _onItemClick = std::move(action); }
    void SetItemStateGetter(ShopItemUI::StateGetter getter) { _itemStateGetter = std::move(getter); }
    bool CanAddItem() const { return RemainingSlots() > 0; }
    bool HaveItemWithConf(const ConfBaseShopItem& offer) const;
    void AddItem(const ConfBaseShopItem& offer);
    void SetSelectedItem(const ConfBaseShopItem& offer);
    void SetSelectedItem(int) {}
    bool TryGetSelectedItemId(uint32_t& id) const;
    void ResetSelectedItem();

    const std::vector<ShopItemUI*>& Items() const { return _items; }
    int BusySlotsCount() const { return static_cast<int>(_items.size()); }
    // Nine slots with four tiles leave 5. A full page gives 0, which CanAddItem takes as no room.
    int RemainingSlots() const { return SlotsCount - BusySlotsCount(); }
    int LinesCount() const { return static_cast<int>(_containers.size()); }

private:
    engine::Ref<engine::GameObject> _itemsLineTemplate;
    // Tile i of _items stands in line i / LINE_LENGTH of this list.
    std::vector<engine::GameObject*> _containers;
    std::vector<ShopItemUI*> _items;
    ShopItemUI::ClickAction _onItemClick;
    ShopItemUI::StateGetter _itemStateGetter;
};

} // namespace game
