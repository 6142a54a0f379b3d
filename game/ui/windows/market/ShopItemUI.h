#pragma once
// One offer tile: its state background (worn, owned, not owned), its open or
// hidden picture, the price bar while it is not owned, and the selection
// scale. A tap goes to the page's handler; a "no money" answer shakes the tile.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/economy/ItemShopState.h"
#include "game/ui/windows/market/EnumClickResult.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace engine

namespace game {

class ConfBaseShopItem;

enum class UIItemShopState { Equipment = 0, Purchased = 1, NotPurchased = 2, NoMoney = 3 };

class ShopItemUI : public engine::Behaviour {
    ENGINE_TYPE(ShopItemUI)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr float SELECTED_SCALE = 1.1f;
    static constexpr float RESCALE_TIME = 0.15f;
    static constexpr const char* COMMON_ITEM_PATH = "Market/ShopItems/CommonItem";
    static constexpr const char* LEGENDARY_ITEM_PATH = "Market/ShopItems/LegendaryItem";

    using ClickAction = std::function<void(const ConfBaseShopItem&, ItemClickResult)>;
    using StateGetter = std::function<ItemShopState(const ConfBaseShopItem&)>;

    // The object name of the tile for an offer: "Offer:mint" for "@skins/mint";
    // consumable packs add their amount ("Offer:key_3").
    static std::string ObjectNameFor(const ConfBaseShopItem& offer);

    void Init();
    void SetItemConf(const ConfBaseShopItem& offer);
    void SetClickAction(ClickAction action) { _onClick = std::move(action); }
    void SetStateGetter(StateGetter getter) { _stateGetter = std::move(getter); }
    void Selected();
    void Unselected();
    void SyncView();
    // The tap, as the tile's button gives it.
    void Click();

    const ConfBaseShopItem* ItemConf() const { return _itemConf; }
    bool IsSelected() const { return _isSelected; }
    UIItemShopState State() const { return _state; }
    engine::Button* GetButton() const { return _button.Get(); }
    engine::Image* ItemIcon() const { return _itemIcon.Get(); }
    engine::Text* PriceText() const { return _priceText.Get(); }
    bool PriceShown() const;
    // Which of the three backgrounds shows.
    UIItemShopState BackgroundShown() const;
    const engine::Tween& ScaleTween() const { return _scaleTween; }
    bool IsShaking() const { return _shake.IsActive(); }

private:
    void OnResult(EnumClickResult result);
    void ScaleTo(float scale);

    engine::Ref<engine::GameObject> _equipmentBackground, _purchasedBackground, _notPurchasedBackground;
    engine::Ref<engine::Image> _itemIcon;
    std::shared_ptr<engine::Sprite> _openSprite, _hidedSprite;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _priceBar;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::RectTransform> _rect;
    UIItemShopState _state = UIItemShopState::NotPurchased;
    const ConfBaseShopItem* _itemConf = nullptr;
    bool _isSelected = false;
    ClickAction _onClick;
    StateGetter _stateGetter;
    engine::Tween _scaleTween;
    engine::Tween _shake;
};

} // namespace game
