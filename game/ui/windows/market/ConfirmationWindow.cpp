/*
 * Puts one offer to the player and reports the choice through OnHaveResult. SetItemForBuy arms the
 * window by storing the offer, and the first answer clears it, whether it comes from a button or
 * from the window closing. The null pointer is what marks the question as answered, so the
 * listener hears once per offer.
 */
#include "game/ui/windows/market/ConfirmationWindow.h"

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/autogen/ConfBaseShopItem.h"
#include "game/core/Assets.h"

namespace game {

ENGINE_COMPONENT(ConfirmationWindow, game::Window)

void ConfirmationWindow::Reflect(engine::Reflector& r) {
    r.Field("closeButton", &ConfirmationWindow::closeButton)
        .Field("buyButton", &ConfirmationWindow::buyButton)
        .Field("image", &ConfirmationWindow::image)
        .Field("priceText", &ConfirmationWindow::priceText);
}

void ConfirmationWindow::OnInit() {
    if (buyButton) buyButton->OnClick.Add(this, &ConfirmationWindow::BuyButtonClick);
    if (closeButton) closeButton->OnClick.Add(this, &ConfirmationWindow::CloseButtonClick);
    // Closed some other way (the whole stack closing): the offer is not bought.
    OnClose.Add([this](Window*) {
        if (const ConfBaseShopItem* item = _itemToBuy) {
            _itemToBuy = nullptr;
            OnHaveResult.Invoke(*item, EnumClickResult::None);
        }
    });
}

void ConfirmationWindow::SetItemForBuy(const ConfBaseShopItem& item) {
    // The address is kept and handed to listeners later, so the entry must outlive the question.
    _itemToBuy = &item;
    if (priceText) priceText->SetText(engine::Format("{0}", item.price));
    Assets::Load<engine::Sprite>(item.openPreviewIcon); // a missing picture fails here, naming its path
    if (image) image->SetSprite(engine::Resources::LoadShared<engine::Sprite>(item.openPreviewIcon));
}

void ConfirmationWindow::BuyButtonClick() { Answer(EnumClickResult::Purchased); }
void ConfirmationWindow::CloseButtonClick() { Answer(EnumClickResult::None); }

void ConfirmationWindow::Answer(EnumClickResult result) {
    const ConfBaseShopItem* item = _itemToBuy;
    if (!item) return; // answered already; the window is on its way out
    // Cleared before the listeners run and before Close, because the close handler would otherwise
    // see the offer and send None after a Purchased.
    _itemToBuy = nullptr;
    OnHaveResult.Invoke(*item, result);
    Close();
}

} // namespace game
