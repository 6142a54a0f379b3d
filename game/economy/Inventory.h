#pragma once
// Everything the player owns (coins and keys included) and wears. Every
// operation that adds, removes or equips marks the save changed; change
// amounts through these operations, not through an entry's Amount.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/autogen/ConfInventoryItem.h"
#include "game/autogen/DataItem.h"
#include "game/autogen/EnumConsumable.h"
#include "game/persistence/IPersistent.h"

namespace game {

// What the shops know about one item.
struct ItemSaveState {
    ItemSaveState(bool isHas, bool isEquipped) : IsHas(isHas), IsEquipped(isEquipped) {}
    bool IsHas;
    bool IsEquipped;
};

class Inventory final : public IPersistent {
public:
    // One owned item and its count. Constructing one fetches the item's
    // configuration entry, failing with "Invalid config: {0}" for an unknown id.
    class InventoryAmountItem {
    public:
        InventoryAmountItem(uint32_t id, uint32_t amount);
        uint32_t Amount;
        uint32_t ID() const { return _item->id; }
        const ConfInventoryItem& Item() const { return *_item; }
        DataItem ToSaveData() const;
        static std::shared_ptr<InventoryAmountItem> FromSaveData(const DataItem& d);

    private:
        std::shared_ptr<ConfInventoryItem> _item;
    };
    using ItemPtr = std::shared_ptr<InventoryAmountItem>;

    uint32_t GetItemAmount(uint32_t itemId) const;
    uint32_t GetConsumableItemAmount(EnumConsumable type) const;
    uint32_t AddConsumableItem(EnumConsumable type, uint32_t amount);
    // Never below zero.
    uint32_t RemoveConsumableItem(EnumConsumable type, uint32_t amount);
    void SetOrCreatePurchasedItem(uint32_t itemId, uint32_t amount);
    void AddPurchaseItem(uint32_t itemId, uint32_t amount);
    bool IsPurchasedItem(uint32_t itemId) const;
    bool IsPurchasedItem(uint32_t itemId, ItemPtr& item) const;
    bool IsEquippedItem(uint32_t itemId) const;
    bool IsEquippedItem(uint32_t itemId, ItemPtr& item) const;
    void TryEquipItem(uint32_t itemId);
    void Equip(ItemPtr item);

    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

    const std::vector<ItemPtr>& Purchased() const { return _purchased; }
    const std::vector<ItemPtr>& Equipped() const { return _equipped; }

private:
    static bool ListContainsId(const std::vector<ItemPtr>& list, uint32_t id, ItemPtr* result = nullptr);
    std::vector<ItemPtr> _purchased;
    std::vector<ItemPtr> _equipped;
};

} // namespace game
