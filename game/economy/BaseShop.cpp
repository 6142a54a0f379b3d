/*
 * Answers what a shop offers and carries out purchases against the saved inventory. Offers come
 * from the shared configuration, while ownership, equipment and coins are read afresh from Save on
 * each call, so a shop holds no player state of its own. Buying and equipping are separate calls.
 * The factory turns a config id into a shop or throws.
 */
#include "game/economy/BaseShop.h"

#include "engine/core/Exceptions.h"
#include "game/autogen/AutogenBundle.h"
#include "game/autogen/ConfConsumable.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/Save.h"

namespace game {

BaseShop::BaseShop(std::shared_ptr<ConfBaseShop> conf) : _conf(std::move(conf)) {
    if (!_conf) throw engine::ArgumentNullException("conf");
}

const ConfBaseShopItem& BaseShop::GetItemAt(int index) const {
    if (index < 0 || index >= ItemsCount()) throw engine::ArgumentOutOfRangeException("index");
    return *_conf->confItems[static_cast<size_t>(index)];
}

ItemSaveState BaseShop::GetStateForItem(const ConfBaseShopItem& item) const {
    uint32_t id = item.itemAmount.protoId;
    return ItemSaveState(Save::Inventory().IsPurchasedItem(id), Save::Inventory().IsEquippedItem(id));
}

ItemShopState BaseShop::GetItemShopState(const ConfBaseShopItem& item) const {
    // A pack of keys is bought again and again: holding keys does not make
    // the pack owned, or the player could never buy a second one.
    if (ConfigsLocator::Get().Find<ConfConsumable>(item.itemAmount.protoId)) return ItemShopState::NotPurchased;
    // Equipment counts only for an owned item; the order of the two tests below decides that.
    ItemSaveState s = GetStateForItem(item);
    if (!s.IsHas) return ItemShopState::NotPurchased;
    return s.IsEquipped ? ItemShopState::Equipment : ItemShopState::Purchased;
}

bool BaseShop::HaveMoney(uint32_t money) const {
    return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN) >= money;
}

PurchaseResult BaseShop::TryBuyItem(const ConfBaseShopItem& item) {
    // Must come before the removal, which stops at 0 instead of failing: with 30 coins and a price
    // of 50 it would leave 0 coins and the item would still be added.
    if (!HaveMoney(item.price)) return PurchaseResult::NoMoney;
    Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, item.price);
    Save::Inventory().AddPurchaseItem(item.itemAmount.protoId, item.itemAmount.amount);
    return PurchaseResult::Purchased;
}

void BaseShop::TryEquipItem(const ConfBaseShopItem& item) { Save::Inventory().TryEquipItem(item.itemAmount.protoId); }

std::unique_ptr<BaseShop> ShopFactory::CreateShop(uint32_t confId) {
    auto entry = ConfigsLocator::Get().Find<ConfBase>(confId);
    // Casting a null pointer gives null, so a missing entry and an entry of another kind both fall
    // through to the throw; only the second adds a type name to the message.
    if (auto shop = std::dynamic_pointer_cast<ConfBaseShop>(entry)) return std::make_unique<BaseShop>(shop);
    // The entry's text form: its structure's name (the generated classes' type name).
    std::string text;
    if (entry) {
        const AutogenType* type = AutogenBundle::id2type(entry->CLASS_ID());
        text = std::string("game.") + (type ? type->name : "ConfBase");
    }
    throw engine::Exception("Doesn't have shop for config " + text);
}

} // namespace game
