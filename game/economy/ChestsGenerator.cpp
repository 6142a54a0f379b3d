/*
 * Deals nine prizes and plays one chest game on them. Opening a chest spends a key from the saved
 * inventory and adds the hidden prize to a running sum; coins reach the inventory only in Claim.
 */
#include "game/economy/ChestsGenerator.h"

#include "game/core/ArrayExtensions.h"
#include "game/economy/Save.h"

namespace game {

ChestsGenerator::ChestsGenerator() {
    Rewards.reserve(9);
    // i % 3 runs 0, 2, 1 and repeats, so each amount is added three times before the shuffle.
    for (int i = 9; i >= 1; --i) Rewards.push_back(_avaibles[static_cast<size_t>(i % 3)]);
    ArrayExtensions::Shuffle(Rewards, -1);
}

ChestGame::ChestGame(ChestsGenerator generator) : _generator(std::move(generator)) {}

bool ChestGame::IsOpen(int index) const { return index >= 0 && index < 9 && _open[static_cast<size_t>(index)]; }

bool ChestGame::Open(int index) {
    if (index < 0 || index >= 9 || _open[static_cast<size_t>(index)]) return false;
    if (Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY) < 1) return false;
    Save::Inventory().RemoveConsumableItem(EnumConsumable::KEY, 1);
    _open[static_cast<size_t>(index)] = true;
    _sum += _generator.Rewards[static_cast<size_t>(index)];
    return true;
}

bool ChestGame::CanClaim() const { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY) == 0; }

int32_t ChestGame::Claim() {
    int32_t paid = _sum;
    // A second call finds a sum of 0, leaves the inventory alone and returns 0.
    if (paid > 0) Save::Inventory().AddConsumableItem(EnumConsumable::COIN, static_cast<uint32_t>(paid));
    _sum = 0;
    return paid;
}

} // namespace game
