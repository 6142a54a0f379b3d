#pragma once
// One section of the market: the shop's offers on pages of nine, the selected
// offer marked and previewed in 3D, and taps turned into wearing, buying (at
// once or after the confirmation window) or a shake when the coins are short.
// The first tap on an offer selects it; a second tap on it buys or wears it.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/ui/windows/market/EnumClickResult.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class BaseItemPreviewer;
class BaseShop;
class ConfBaseShopItem;
class ConfirmationWindow;
class ShopItemUI;
class ShopPageUI;

class BaseMarketSectionUI : public engine::Behaviour {
    ENGINE_TYPE(BaseMarketSectionUI)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr const char* PAGE_TEMPLATE_PATH = "UI/Templates/PageTemplate";

    std::shared_ptr<BaseShop> Shop;
    bool NeedPurchaseConfirmation = false;

    void Init();
    void SetShop(std::shared_ptr<BaseShop> shop);
    void SetPreviewContainer(engine::Transform& container);
    void Open();
    void Hide();
    void Close();
    void OnItemClick(const ConfBaseShopItem& item, ItemClickResult result);
    std::vector<ShopItemUI*> Items() const;
    const ConfBaseShopItem* GetEquipmentItem() const;
    bool NeedShadedItem(const ConfBaseShopItem& item) const;

    const std::vector<ShopPageUI*>& Pages() const { return _pages; }
    const ConfBaseShopItem* SelectedItem() const { return _selectedItem; }
    BaseItemPreviewer* ItemPreviewer() const { return _itemPreviewer.Get(); }
    ShopItemUI* TileFor(const ConfBaseShopItem& item) const;
    // True while a purchase waits for the confirmation window's answer.
    bool AwaitsConfirmation() const { return static_cast<bool>(_itemClickResult); }

protected:
    void OnDestroy() override { Close(); }

private:
    void RefreshPreview();
    void RefreshSelection();
    void RefreshItems();
    const ConfBaseShopItem* CurrentSelection() const;
    void BuyAndEquip(const ConfBaseShopItem& item);
    void Equip(const ConfBaseShopItem& item);
    void OpenConfirmation(const ConfBaseShopItem& item, ItemClickResult result);
    void OnConfirmationResult(const ConfBaseShopItem& item, EnumClickResult result);
    void ForgetConfirmation();

    engine::Ref<ShopPageUI> _pageTemplate;
    engine::Ref<engine::GameObject> _pagesContainer;
    std::vector<ShopPageUI*> _pages;
    const ConfBaseShopItem* _selectedItem = nullptr;
    engine::Ref<BaseItemPreviewer> _itemPreviewer;
    engine::Ref<ConfirmationWindow> _confirmationWindow;
    ItemClickResult _itemClickResult;
};

} // namespace game
