/*
 * Joins the configured list of reward items with the saved item and progress. The nested
 * RewardItemProgress pairs one item with a bar held between 0 and 100. RewardItem and Progress
 * read the copy made at construction, while the choosing methods write to the save, so a newly
 * chosen item shows up in an object constructed afterwards.
 */
#pragma once
// The item earned bit by bit over won levels: which item, how far the bar
// has come (percent), and granting it. The state lives in the progress's
// LevelReward; this object reads it afresh when made.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/autogen/ConfLevelItemRewards.h"

namespace game {

class LevelRewardProgression {
public:
    struct RewardItemProgress {
        RewardItemProgress(const ConfLevelRewardItem& item, float progress) : Item(item) { SetProgress(progress); }
        ConfLevelRewardItem Item;
        float Progress() const { return _progress; }
        // The constructor and AddProgress both go through this clamp, so adding 10 to 95 gives
        // exactly 100 and the bar counts as full.
        void SetProgress(float p) { _progress = p < 0.f ? 0.f : (p > MAX_PROGRESS ? MAX_PROGRESS : p); }
        void AddProgress(float p) { SetProgress(_progress + p); }
        float MaxProgress() const { return MAX_PROGRESS; }
        bool ProgressIsFull() const { return _progress >= MAX_PROGRESS; }
        static constexpr float MAX_PROGRESS = 100.f;

    private:
        float _progress = 0.f;
    };

    explicit LevelRewardProgression(const std::string& alias);

    bool HasReward() const { return _hasReward; }
    // Requires HasReward, as the optional is dereferenced unchecked; Progress and ProgressIsFull
    // accept an absent item.
    const ConfLevelRewardItem& RewardItem() const { return _rewardItemProgress->Item; }
    float Progress() const { return _rewardItemProgress ? _rewardItemProgress->Progress() : 0.f; }
    bool ProgressIsFull() const { return _rewardItemProgress && _rewardItemProgress->ProgressIsFull(); }

    std::optional<RewardItemProgress> TryGetCurrentRewardItemProgress() const;
    bool AllRewardItemsIsPurchased() const;
    bool ItemIsMissingInAllRewards(uint32_t itemId) const;
    std::vector<uint32_t> GetNotBoughtItems() const;
    const ConfLevelRewardItem* GetConfigFromItemId(uint32_t itemId) const;
    void SetRandomItemReward(float startProgress);
    void TryRandomizeNewItem(float startProgress);
    void ResetItemReward();
    void ApplyItemToInventory();
    void ChangeProgress(bool canCompleteProgress);

private:
    // An entry without an item gets 0, the id LevelReward uses for none.
    static uint32_t IdOf(const ConfLevelRewardItem& i) { return i.item ? i.item->itemAmount.protoId : 0; }
    std::shared_ptr<ConfLevelItemRewards> _allRewards;
    std::optional<RewardItemProgress> _rewardItemProgress;
    bool _hasReward = false;
};

} // namespace game
