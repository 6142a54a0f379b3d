/*
 * Runs one market section, from laying out tiles to settling a purchase. Init must come before
 * SetShop, which clones the page template, and SetPreviewContainer needs the shop to know which
 * previewer to make. A tap reaches OnItemClick, which answers the tile's callback at once or parks
 * it until the confirmation window replies through OnConfirmationResult. The parked callback and
 * the window reference together block further taps. Close settles whatever is still pending.
 */
#include "game/ui/windows/market/BaseMarketSectionUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/autogen/ConfBaseShopItem.h"
#include "game/core/Assets.h"
#include "game/core/G.h"
#include "game/economy/BaseShop.h"
#include "game/economy/Save.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/market/BaseItemPreviewer.h"
#include "game/ui/windows/market/ConfirmationWindow.h"
#include "game/ui/windows/market/FactorySectionItemPreview.h"
#include "game/ui/windows/market/ShopPageUI.h"

namespace game {

ENGINE_COMPONENT(BaseMarketSectionUI, engine::Behaviour)

namespace {
// Unlike a plain check for G, this also falls back to the current controller when G exists but has
// none yet.
WindowsController* Windows() {
    G* g = G::Instance();
    return g && g->Windows() ? g->Windows() : WindowsController::Current();
}
} // namespace

void BaseMarketSectionUI::Init() {
    if (engine::Transform* t = GetGameObject().GetTransform().Find("View/Content")) _pagesContainer = &t->GetGameObject();
    _pageTemplate = Assets::Load<ShopPageUI>(PAGE_TEMPLATE_PATH);
}

// Offers fill the last page until it refuses more, then a new page starts: at nine to a page, 20
// offers give pages of 9, 9 and 2. Without a container the pages hang directly under the section.
void BaseMarketSectionUI::SetShop(std::shared_ptr<BaseShop> shop) {
    Shop = std::move(shop);
    if (!Shop) return;
    // Tiles hold this weak handle, so a tap arriving after the section is gone does nothing. The
    // state getter instead shares ownership of the shop and keeps it alive.
    engine::Ref<BaseMarketSectionUI> self(this);
    for (const auto& offer : Shop->Items()) {
        ShopPageUI* page = _pages.empty() || !_pages.back()->CanAddItem() ? nullptr : _pages.back();
        if (!page) {
            page = Assets::Create<ShopPageUI>(_pageTemplate.Get());
            page->GetGameObject().GetTransform().SetParent(
                _pagesContainer ? &_pagesContainer->GetTransform() : &GetGameObject().GetTransform(), false);
            page->GetGameObject().SetName("Page" + std::to_string(_pages.size() + 1));
            page->Init();
            page->GetGameObject().SetActive(true);
            _pages.push_back(page);
        }
        std::shared_ptr<BaseShop> s = Shop;
        page->SetItemStateGetter([s](const ConfBaseShopItem& item) { return s->GetItemShopState(item); });
        page->SetItemClickAction([self](const ConfBaseShopItem& item, ItemClickResult result) {
            if (self) self->OnItemClick(item, std::move(result));
        });
        page->AddItem(*offer);
    }
}

void BaseMarketSectionUI::SetPreviewContainer(engine::Transform& container) {
    // The shop's type picks the previewer, so without a shop there is nothing to create.
    if (!Shop) return;
    BaseItemPreviewer* previewer = FactorySectionItemPreview::CreateItemPreview(Shop->Type());
    previewer->GetGameObject().GetTransform().SetParent(&container, false);
    _itemPreviewer = previewer;
    RefreshPreview();
}

bool BaseMarketSectionUI::NeedShadedItem(const ConfBaseShopItem& item) const {
    // Shading means the offer is not owned and can be paid for: at a price of 100 it is shaded
    // with 150 coins, but shown in its own materials with 50.
    return Shop && Shop->GetItemShopState(item) == ItemShopState::NotPurchased && Shop->HaveMoney(item.price);
}

void BaseMarketSectionUI::RefreshPreview() {
    if (_itemPreviewer && _selectedItem) _itemPreviewer->ChangeItem(*_selectedItem, NeedShadedItem(*_selectedItem));
}

// Pages that do not hold the selected offer are reset, so a mark left on another page goes away.
// CurrentSelection later reads these marks back.
void BaseMarketSectionUI::RefreshSelection() {
    for (ShopPageUI* page : _pages)
        if (_selectedItem && page->HaveItemWithConf(*_selectedItem)) page->SetSelectedItem(*_selectedItem);
        else page->ResetSelectedItem();
}

void BaseMarketSectionUI::RefreshItems() {
    for (ShopItemUI* tile : Items()) tile->SyncView();
}

std::vector<ShopItemUI*> BaseMarketSectionUI::Items() const {
    std::vector<ShopItemUI*> all;
    for (ShopPageUI* page : _pages) all.insert(all.end(), page->Items().begin(), page->Items().end());
    return all;
}

// Offers are matched by address, so a copy of an entry with equal values finds no tile.
ShopItemUI* BaseMarketSectionUI::TileFor(const ConfBaseShopItem& item) const {
    for (ShopItemUI* tile : Items())
        if (tile->ItemConf() == &item) return tile;
    return nullptr;
}

const ConfBaseShopItem* BaseMarketSectionUI::GetEquipmentItem() const {
    if (!Shop) return nullptr;
    for (const auto& offer : Shop->Items())
        if (Shop->GetItemShopState(*offer) == ItemShopState::Equipment) return offer.get();
    return nullptr;
}

void BaseMarketSectionUI::Open() {
    GetGameObject().SetActive(true);
    // Each opening starts from the equipped offer, or from the first one if none is equipped; an
    // empty shop leaves the selection null. The model is chosen before the previewer is shown, so
    // the previous one does not come back into view.
    _selectedItem = GetEquipmentItem();
    if (!_selectedItem && Shop && Shop->ItemsCount() > 0) _selectedItem = &Shop->GetItemAt(0);
    RefreshPreview();
    RefreshSelection();
    if (_itemPreviewer) _itemPreviewer->Show(false);
}

void BaseMarketSectionUI::Hide() {
    GetGameObject().SetActive(false);
    if (_itemPreviewer) _itemPreviewer->Hide(false);
}

void BaseMarketSectionUI::Close() {
    // Closing the market while it asks to confirm: nothing is bought, and the
    // confirmation window goes with the market.
    if (ConfirmationWindow* w = _confirmationWindow.Get()) {
        // Unsubscribing comes first because closing an unanswered window makes it report None,
        // which would run OnConfirmationResult in the middle of this teardown.
        w->OnHaveResult.RemoveOwner(this);
        w->Close();
    }
    // The callback is taken out and the fields cleared before it runs, so code it calls sees no
    // purchase waiting. A second Close, as from OnDestroy, then finds nothing left to settle.
    ItemClickResult pending = std::move(_itemClickResult);
    ForgetConfirmation();
    if (pending) pending(EnumClickResult::None);
    if (BaseItemPreviewer* p = _itemPreviewer.Get()) engine::World::Destroy(&p->GetGameObject());
    _itemPreviewer = nullptr;
}

// The selected offer is the one the pages mark.
const ConfBaseShopItem* BaseMarketSectionUI::CurrentSelection() const {
    for (ShopPageUI* page : _pages)
        for (ShopItemUI* tile : page->Items())
            if (tile->IsSelected()) return tile->ItemConf();
    return nullptr;
}

// Turns a tap into an answer by comparing the offer with the marked one. For an unowned offer at
// 100 coins, the first tap answers None and just moves the selection; the second buys, asks for
// confirmation, or answers NoMoney if the coins are short.
void BaseMarketSectionUI::OnItemClick(const ConfBaseShopItem& item, ItemClickResult result) {
    if (!Shop) return;
    // One purchase at a time: taps that come while the confirmation window is
    // up (or on its way out) change nothing.
    if (AwaitsConfirmation() || _confirmationWindow) {
        if (result) result(EnumClickResult::None);
        return;
    }
    const ConfBaseShopItem* selected = CurrentSelection();
    const ItemShopState state = Shop->GetItemShopState(item);
    EnumClickResult answer = EnumClickResult::None;
    if (selected != &item) {
        // An owned offer is equipped on the first tap, without waiting for a second.
        if (state == ItemShopState::Purchased) {
            Equip(item);
            answer = EnumClickResult::Equipped;
        }
    } else if (state == ItemShopState::Equipment) {
        answer = EnumClickResult::None;
    } else if (state == ItemShopState::Purchased) {
        Equip(item);
        answer = EnumClickResult::Equipped;
    } else if (Shop->HaveMoney(item.price)) {
        if (NeedPurchaseConfirmation) {
            // The callback moves to the confirmation path, so this must return without answering.
            // The offer is already selected here, and the views are refreshed when the reply
            // comes.
            OpenConfirmation(item, std::move(result));
            return;
        }
        BuyAndEquip(item);
        answer = EnumClickResult::Purchased;
    } else {
        answer = EnumClickResult::NoMoney;
    }
    if (result) result(answer);
    _selectedItem = &item;
    RefreshPreview();
    RefreshSelection();
    RefreshItems();
}

void BaseMarketSectionUI::Equip(const ConfBaseShopItem& item) {
    // The inventory marks the save changed: the game writes it at the end of
    // this frame, so the choice survives a kill right after it.
    Shop->TryEquipItem(item);
}

void BaseMarketSectionUI::BuyAndEquip(const ConfBaseShopItem& item) {
    // Equipping depends on the purchase going through, but the tiles are refreshed either way.
    if (Shop->TryBuyItem(item) == PurchaseResult::Purchased) {
        Shop->TryEquipItem(item);
        // The counter at the top counts down to what is left.
        if (WindowsController* windows = Windows())
            if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) counter->UpdateCoinCounter();
    }
    RefreshItems();
}

void BaseMarketSectionUI::OpenConfirmation(const ConfBaseShopItem& item, ItemClickResult result) {
    WindowsController* windows = Windows();
    ConfirmationWindow* w = windows ? windows->GetOrCreateWindow<ConfirmationWindow>() : nullptr;
    // With no window to ask in, the tile still gets an answer, so it is not left waiting.
    if (!w) {
        if (result) result(EnumClickResult::None);
        return;
    }
    // Storing the callback is what makes AwaitsConfirmation true, so it happens before the window
    // is shown.
    _itemClickResult = std::move(result);
    _confirmationWindow = w;
    w->SetItemForBuy(item);
    w->OnHaveResult.Add(this, &BaseMarketSectionUI::OnConfirmationResult);
    // Taps stay refused until the window has closed, even after its answer. The weak handle covers
    // a section destroyed before then.
    w->OnClose.Add([self = engine::Ref<BaseMarketSectionUI>(this)](Window*) {
        if (self) self->_confirmationWindow = nullptr;
    });
    w->Show();
}

void BaseMarketSectionUI::OnConfirmationResult(const ConfBaseShopItem& item, EnumClickResult result) {
    // The subscription lasts for one answer; each OpenConfirmation adds its own.
    if (ConfirmationWindow* w = _confirmationWindow.Get()) w->OnHaveResult.RemoveOwner(this);
    ItemClickResult callback = std::move(_itemClickResult);
    _itemClickResult = nullptr;
    if (result == EnumClickResult::Purchased) {
        // The coins may have gone meanwhile: then it is a shake, not a purchase.
        if (Shop->HaveMoney(item.price)) BuyAndEquip(item);
        else result = EnumClickResult::NoMoney;
    }
    if (callback) callback(result);
    RefreshPreview();
    RefreshItems();
}

void BaseMarketSectionUI::ForgetConfirmation() {
    _itemClickResult = nullptr;
    _confirmationWindow = nullptr;
}

} // namespace game
