/*
 * Wraps one shop's configuration, combines it with the inventory's answers about each offer, and
 * builds such a wrapper from a config id.
 */
#pragma once
// A shop: a list of offers with a price and an item amount.
#include <memory>
#include <vector>

#include "game/autogen/ConfBaseShop.h"
#include "game/economy/Inventory.h"
#include "game/economy/ItemShopState.h"

namespace game {

class BaseShop {
public:
    explicit BaseShop(std::shared_ptr<ConfBaseShop> conf);
    EnumShopType Type() const { return _conf->shopType; }
    int ItemsCount() const { return static_cast<int>(_conf->confItems.size()); }
    const std::vector<std::shared_ptr<ConfBaseShopItem>>& Items() const { return _conf->confItems; }
    const ConfBaseShopItem& GetItemAt(int index) const;

    // Plain ownership and equipment, without the exception GetItemShopState makes for consumables.
    ItemSaveState GetStateForItem(const ConfBaseShopItem& item) const;
    ItemShopState GetItemShopState(const ConfBaseShopItem& item) const;
    bool HaveMoney(uint32_t money) const;
    PurchaseResult TryBuyItem(const ConfBaseShopItem& item);
    void TryEquipItem(const ConfBaseShopItem& item);

private:
    // The constructor rejects null, which is why the inline accessors dereference this without a
    // test.
    std::shared_ptr<ConfBaseShop> _conf;
};

class ShopFactory {
public:
    static std::unique_ptr<BaseShop> CreateShop(uint32_t confId);
};

} // namespace game
