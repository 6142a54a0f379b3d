/*
 * Names an item's standing in a shop and a purchase's outcome.
 */
#pragma once

namespace game {

enum class ItemShopState { Equipment = 0, Purchased = 1, NotPurchased = 2 };
enum class PurchaseResult { NoMoney = 0, Purchased = 1 };

} // namespace game
