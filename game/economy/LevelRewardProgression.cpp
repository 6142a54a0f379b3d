/*
 * Picks an unbought item from the configured reward list, moves its bar forward and puts it into
 * the inventory. Item and progress live in the save's LevelReward, so PlayerProgress must be
 * loaded before one of these is constructed. The constructor settles on an item and keeps a copy
 * in _rewardItemProgress, which ChangeProgress and ApplyItemToInventory then work from.
 */
#include "game/economy/LevelRewardProgression.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/ArrayExtensions.h"
#include "game/economy/Save.h"

namespace game {

LevelRewardProgression::LevelRewardProgression(const std::string& alias)
    : _allRewards(ConfigsLocator::Get().Get<ConfLevelItemRewards>(alias)) {
    auto current = TryGetCurrentRewardItemProgress();
    // A new item is drawn when no listed item matches the saved id or when the bar is full. With
    // every listed item bought, nothing is drawn and the saved state stays.
    bool unusable = !current || ItemIsMissingInAllRewards(IdOf(current->Item)) || current->ProgressIsFull();
    if (unusable && !AllRewardItemsIsPurchased()) SetRandomItemReward(0.f);
    // Read again, since the draw above writes only to LevelReward.
    _rewardItemProgress = TryGetCurrentRewardItemProgress();
    _hasReward = _rewardItemProgress.has_value();
}

std::optional<LevelRewardProgression::RewardItemProgress> LevelRewardProgression::TryGetCurrentRewardItemProgress() const {
    LevelReward& r = Save::Progress().GetLevelReward();
    if (!r.HaveItem()) return std::nullopt;
    for (const ConfLevelRewardItem& i : _allRewards->items)
        if (IdOf(i) == r.ItemId()) return RewardItemProgress(i, r.Progress());
    return std::nullopt;
}

bool LevelRewardProgression::AllRewardItemsIsPurchased() const {
    for (const ConfLevelRewardItem& i : _allRewards->items)
        if (!Save::Inventory().IsPurchasedItem(IdOf(i))) return false;
    return true;
}

bool LevelRewardProgression::ItemIsMissingInAllRewards(uint32_t itemId) const { return GetConfigFromItemId(itemId) == nullptr; }

std::vector<uint32_t> LevelRewardProgression::GetNotBoughtItems() const {
    std::vector<uint32_t> out;
    for (const ConfLevelRewardItem& i : _allRewards->items)
        if (!Save::Inventory().IsPurchasedItem(IdOf(i))) out.push_back(IdOf(i));
    return out;
}

// The result points into the shared configuration, not to a copy; null means the id is not listed.
const ConfLevelRewardItem* LevelRewardProgression::GetConfigFromItemId(uint32_t itemId) const {
    for (const ConfLevelRewardItem& i : _allRewards->items)
        if (IdOf(i) == itemId) return &i;
    return nullptr;
}

// Needs at least one unbought item; the constructor makes sure of that before calling.
void LevelRewardProgression::SetRandomItemReward(float startProgress) {
    auto ids = GetNotBoughtItems();
    LevelReward& r = Save::Progress().GetLevelReward();
    r.SetItem(ArrayExtensions::RandomValue(ids));
    r.SetProgress(startProgress);
}

void LevelRewardProgression::TryRandomizeNewItem(float startProgress) {
    auto ids = GetNotBoughtItems();
    LevelReward& r = Save::Progress().GetLevelReward();
    // The current item is left out only if another remains: with 5, 7 and 9 unbought and 7
    // current, the draw is between 5 and 9, but a lone 7 is drawn again.
    if (r.HaveItem() && ids.size() > 1) {
        auto it = std::find(ids.begin(), ids.end(), r.ItemId());
        if (it != ids.end()) ids.erase(it);
    }
    if (!ids.empty()) r.ChangeItemWithProgress(ArrayExtensions::RandomValue(ids), startProgress);
    else r.ResetItemWithProgress();
}

void LevelRewardProgression::ResetItemReward() { Save::Progress().GetLevelReward().ResetItemWithProgress(); }

void LevelRewardProgression::ApplyItemToInventory() {
    const auto& amount = RewardItem().item->itemAmount;
    Save::Inventory().AddPurchaseItem(amount.protoId, amount.amount);
}

void LevelRewardProgression::ChangeProgress(bool canCompleteProgress) {
    if (!_rewardItemProgress) return;
    float left = RewardItemProgress::MAX_PROGRESS - _rewardItemProgress->Progress();
    float step = engine::Random::Range(_allRewards->minProgressPerLevel, _allRewards->maxProgressPerLevel);
    // When completion is not allowed, a step covers at most half the remainder: at 80 the cap is
    // 10, so a roll of 15 becomes 10 and the bar stops at 90.
    float cap = canCompleteProgress ? left : left * 0.5f;
    step = std::clamp(step, 0.f, std::max(0.f, cap));
    _rewardItemProgress->AddProgress(step);
    Save::Progress().GetLevelReward().SetProgress(_rewardItemProgress->Progress());
}

} // namespace game
