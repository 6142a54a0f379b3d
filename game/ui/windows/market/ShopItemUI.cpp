/*
 * Drives one offer tile: it finds the tile's parts, shows the offer's state and picture, and
 * passes taps on. Init must come first, because SetItemConf draws into the parts it found.
 * SyncView works out the look from the offer and the state getter, and runs again when the
 * selection changes. A tap gives the page's handler the offer and a callback, and the answer comes
 * back through OnResult.
 */
#include "game/ui/windows/market/ShopItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/StringFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/autogen/ConfBaseShopItem.h"
#include "game/autogen/ConfConsumable.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"

namespace game {

ENGINE_COMPONENT(ShopItemUI, engine::Behaviour)

namespace {
// A missing path or component gives null, which the code using these parts tests for, so a tile
// may lack some of them. A GameObject is not a component, so it is returned directly instead of
// through GetComponent.
template <class T> T* Find(engine::Component& c, const char* path) {
    engine::Transform* t = c.GetGameObject().GetTransform().Find(path);
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) return &t->GetGameObject();
    else return t->GetGameObject().GetComponent<T>();
}

std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    Assets::Load<engine::Sprite>(path); // a missing picture fails here, naming its path
    return engine::Resources::LoadShared<engine::Sprite>(path);
}
} // namespace

// The name starts from the item's strid, or from protoId when the item is not found or has no
// strid. Cutting after the last slash already drops the "@" of "@skins/mint"; the separate "@"
// test serves a strid without a slash, so "@key" gives "key", and a consumable amount of 3 makes
// it "Offer:key_3".
std::string ShopItemUI::ObjectNameFor(const ConfBaseShopItem& offer) {
    auto item = ConfigsLocator::Get().Find<ConfInventoryItem>(offer.itemAmount.protoId);
    std::string name = item && !item->strid.empty() ? item->strid : engine::Format("{0}", offer.itemAmount.protoId);
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (!name.empty() && name[0] == '@') name = name.substr(1);
    if (std::dynamic_pointer_cast<ConfConsumable>(item)) name += engine::Format("_{0}", offer.itemAmount.amount);
    return "Offer:" + name;
}

void ShopItemUI::Init() {
    _equipmentBackground = Find<engine::GameObject>(*this, "BackgroundStates/Equipment");
    _purchasedBackground = Find<engine::GameObject>(*this, "BackgroundStates/Purchased");
    _notPurchasedBackground = Find<engine::GameObject>(*this, "BackgroundStates/NotPurchased");
    _itemIcon = Find<engine::Image>(*this, "ItemIcon");
    _button = Find<engine::Button>(*this, "Button");
    _priceBar = Find<engine::GameObject>(*this, "priceBar");
    _priceText = Find<engine::Text>(*this, "priceBar/Layout/price");
    _rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (_button) _button->OnClick.Add(this, &ShopItemUI::Click);
}

void ShopItemUI::SetItemConf(const ConfBaseShopItem& offer) {
    // Only the address is kept, so the offer must live as long as the tile uses it. ShopPageUI
    // also tells offers apart by this address.
    _itemConf = &offer;
    _openSprite = Picture(offer.openPreviewIcon);
    _hidedSprite = Picture(offer.hidedPreviewIcon);
    GetGameObject().SetName(ObjectNameFor(offer));
    SyncView();
}

void ShopItemUI::SyncView() {
    if (!_itemConf) return;
    // Without a getter an offer counts as not owned, so it shows its price and the hidden picture.
    ItemShopState s = _stateGetter ? _stateGetter(*_itemConf) : ItemShopState::NotPurchased;
    _state = s == ItemShopState::Equipment   ? UIItemShopState::Equipment
             : s == ItemShopState::Purchased ? UIItemShopState::Purchased
                                             : UIItemShopState::NotPurchased;
    const bool locked = _state == UIItemShopState::NotPurchased || _state == UIItemShopState::NoMoney;
    if (_priceBar) _priceBar->SetActive(locked);
    if (_priceText) _priceText->SetText(engine::Format("{0}", _itemConf->price));
    if (_itemIcon) _itemIcon->SetSprite(locked ? _hidedSprite : _openSprite);
    if (_equipmentBackground) _equipmentBackground->SetActive(_state == UIItemShopState::Equipment);
    if (_purchasedBackground) _purchasedBackground->SetActive(_state == UIItemShopState::Purchased);
    if (_notPurchasedBackground) _notPurchasedBackground->SetActive(locked);
}

bool ShopItemUI::PriceShown() const { return _priceBar && _priceBar->ActiveSelf(); }

// Reads the objects themselves, not _state. If neither of the first two backgrounds is active, or
// they are missing, the answer is NotPurchased.
UIItemShopState ShopItemUI::BackgroundShown() const {
    if (_equipmentBackground && _equipmentBackground->ActiveSelf()) return UIItemShopState::Equipment;
    if (_purchasedBackground && _purchasedBackground->ActiveSelf()) return UIItemShopState::Purchased;
    return UIItemShopState::NotPurchased;
}

void ShopItemUI::ScaleTo(float scale) {
    // The running scale tween is stopped first; a quick select and unselect would otherwise leave
    // two tweens pulling at the same scale.
    _scaleTween.Kill();
    _scaleTween = engine::Tweens::Scale(GetGameObject().GetTransform(), scale, RESCALE_TIME).SetEase(engine::Ease::OutQuad);
}

void ShopItemUI::Selected() {
    if (_isSelected) return;
    ScaleTo(SELECTED_SCALE);
    _isSelected = true;
    SyncView();
}

void ShopItemUI::Unselected() {
    if (!_isSelected) return;
    _isSelected = false;
    ScaleTo(1.f);
    SyncView();
}

void ShopItemUI::Click() {
    if (!_onClick || !_itemConf) return;
    // The answer may come after the tile is gone, so the callback holds a Ref and tests it before
    // use.
    engine::Ref<ShopItemUI> self(this);
    _onClick(*_itemConf, [self](EnumClickResult r) {
        if (self) self->OnResult(r);
    });
}

void ShopItemUI::OnResult(EnumClickResult result) {
    // Other answers leave the tile as it is; a changed state is drawn by the next SyncView.
    if (result != EnumClickResult::NoMoney || !_rect) return;
    _shake.Kill(true); // a shake on a shake would drift from the tile's place
    _shake = engine::Tweens::ShakeAnchorPos(*_rect, 0.5f, engine::Vector2(20.f, 0.f), 15, 90.f, false, true);
}

} // namespace game
