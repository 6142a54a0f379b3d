#pragma once
// Asks before a purchase: the offer's picture and price, a buy and a close
// control. Drawn above the market. It answers once per offer given to it, so
// a second tap while it closes buys nothing more.
#include "engine/core/Event.h"
#include "game/ui/framework/Window.h"
#include "game/ui/windows/market/EnumClickResult.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class ConfBaseShopItem;

class ConfirmationWindow : public Window {
    ENGINE_TYPE(ConfirmationWindow)
public:
    static void Reflect(engine::Reflector& r);

    engine::Event<const ConfBaseShopItem&, EnumClickResult> OnHaveResult;

    int ZOrder() const override { return -6; }
    bool NeedShowBackground() const override { return true; }

    void SetItemForBuy(const ConfBaseShopItem& item);
    void BuyButtonClick();
    void CloseButtonClick();

    const ConfBaseShopItem* ItemToBuy() const { return _itemToBuy; }
    engine::Button* BuyButton() const { return buyButton.Get(); }
    engine::Button* CloseButton() const { return closeButton.Get(); }
    engine::Image* Picture() const { return image.Get(); }
    engine::Text* PriceText() const { return priceText.Get(); }

protected:
    void OnInit() override;

private:
    void Answer(EnumClickResult result);

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> priceText;
    const ConfBaseShopItem* _itemToBuy = nullptr;
};

} // namespace game
