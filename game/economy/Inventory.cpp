/*
 * Keeps what the player owns and has equipped in two lists of shared item pointers and copies both
 * to and from the save data. Consumables are ordinary purchased entries under fixed item ids, so
 * coins and keys use the same lookup and storage as other items. Equipping puts the purchased
 * entry's own pointer into the second list, replacing an item of the same slot type. Calls that
 * change an entry also call MarkChanged, while Load rebuilds both lists without it.
 */
#include "game/economy/Inventory.h"

#include "game/config/ConfigsLocator.h"
#include "game/economy/EnumHelper.h"

namespace game {

namespace {
// Amounts stop at the largest 32-bit value instead of wrapping round to a few
// coins: a rich player who wins again must not become poor.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }
} // namespace

Inventory::InventoryAmountItem::InventoryAmountItem(uint32_t id, uint32_t amount)
    : Amount(amount), _item(ConfigsLocator::Get().Get<ConfInventoryItem>(id)) {}

// Only the id and amount are stored; FromSaveData finds the configuration again through the id.
DataItem Inventory::InventoryAmountItem::ToSaveData() const {
    DataItem d;
    d.amount = Amount;
    d.protoId = ID();
    return d;
}

std::shared_ptr<Inventory::InventoryAmountItem> Inventory::InventoryAmountItem::FromSaveData(const DataItem& d) {
    return std::make_shared<InventoryAmountItem>(d.protoId, d.amount);
}

// Finds the first entry with the id. The result pointer is optional, and a miss resets it so that
// no earlier item is left in it.
bool Inventory::ListContainsId(const std::vector<ItemPtr>& list, uint32_t id, ItemPtr* result) {
    for (const ItemPtr& e : list)
        if (e->ID() == id) {
            if (result) *result = e;
            return true;
        }
    if (result) result->reset();
    return false;
}

// Adds up the entries with this id, stopping at UINT32_MAX; an id that is not held gives 0.
uint32_t Inventory::GetItemAmount(uint32_t itemId) const {
    uint32_t sum = 0;
    for (const ItemPtr& e : _purchased)
        if (e->ID() == itemId) sum = SaturatingAdd(sum, e->Amount);
    return sum;
}

uint32_t Inventory::GetConsumableItemAmount(EnumConsumable type) const {
    return GetItemAmount(EnumHelper::IdFromConsumableType(type));
}

uint32_t Inventory::AddConsumableItem(EnumConsumable type, uint32_t amount) {
    uint32_t value = SaturatingAdd(GetConsumableItemAmount(type), amount);
    SetOrCreatePurchasedItem(EnumHelper::IdFromConsumableType(type), value);
    return value;
}

uint32_t Inventory::RemoveConsumableItem(EnumConsumable type, uint32_t amount) {
    uint32_t current = GetConsumableItemAmount(type);
    // Stops at 0 instead of wrapping: removing 8 from 5 leaves 0. The shortfall is not reported,
    // so a caller that needs the full amount checks the balance first, as TryBuyItem does.
    uint32_t value = amount < current ? current - amount : 0;
    SetOrCreatePurchasedItem(EnumHelper::IdFromConsumableType(type), value);
    return value;
}

// Overwrites the amount, where AddPurchaseItem adds to it. An amount of 0 keeps the entry, so a
// consumable spent to the last still counts as purchased in IsPurchasedItem.
void Inventory::SetOrCreatePurchasedItem(uint32_t itemId, uint32_t amount) {
    ItemPtr item;
    if (ListContainsId(_purchased, itemId, &item)) item->Amount = amount;
    else _purchased.push_back(std::make_shared<InventoryAmountItem>(itemId, amount));
    MarkChanged();
}

void Inventory::AddPurchaseItem(uint32_t itemId, uint32_t amount) {
    ItemPtr item;
    if (ListContainsId(_purchased, itemId, &item)) item->Amount = SaturatingAdd(item->Amount, amount);
    else _purchased.push_back(std::make_shared<InventoryAmountItem>(itemId, amount));
    MarkChanged();
}

bool Inventory::IsPurchasedItem(uint32_t itemId) const { return ListContainsId(_purchased, itemId); }
bool Inventory::IsPurchasedItem(uint32_t itemId, ItemPtr& item) const { return ListContainsId(_purchased, itemId, &item); }
bool Inventory::IsEquippedItem(uint32_t itemId) const { return ListContainsId(_equipped, itemId); }
bool Inventory::IsEquippedItem(uint32_t itemId, ItemPtr& item) const { return ListContainsId(_equipped, itemId, &item); }

void Inventory::TryEquipItem(uint32_t itemId) {
    // An item already equipped, not owned or without a slot returns quietly, before Equip can mark
    // a change.
    if (IsEquippedItem(itemId)) return;
    ItemPtr item;
    if (!IsPurchasedItem(itemId, item)) return;
    if (item->Item().slotType == EnumSlotType::NONE) return;
    Equip(item);
}

void Inventory::Equip(ItemPtr item) {
    MarkChanged();
    for (ItemPtr& e : _equipped)
        if (e->Item().slotType == item->Item().slotType) {
            // The pointer is moved away here, so the loop must end: another pass would dereference
            // an empty item.
            e = std::move(item);
            return;
        }
    _equipped.push_back(std::move(item));
}

void Inventory::Load(DataGame& data) {
    // Emptied first, so loading again replaces the lists instead of adding to them.
    _purchased.clear();
    _equipped.clear();
    for (const DataItem& d : data.inventory.purchased) _purchased.push_back(InventoryAmountItem::FromSaveData(d));
    // These become objects of their own, not shared with the purchased list as after Equip. Match
    // items by id, since pointers differ after a load.
    for (const DataItem& d : data.inventory.equipped) _equipped.push_back(InventoryAmountItem::FromSaveData(d));
}

void Inventory::Save(DataGame& data) {
    // The save data may still hold earlier lists; without clearing, each save would append a
    // second copy.
    data.inventory.purchased.clear();
    data.inventory.equipped.clear();
    for (const ItemPtr& e : _purchased) data.inventory.purchased.push_back(e->ToSaveData());
    for (const ItemPtr& e : _equipped) data.inventory.equipped.push_back(e->ToSaveData());
}

} // namespace game
