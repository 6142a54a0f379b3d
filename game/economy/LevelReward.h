#pragma once
#include <cstdint>
#include <optional>

#include "game/autogen/DataGame.h"
#include "game/persistence/PersistentChanges.h"

namespace game {

// The saved state of the level item reward: the item (0 names none) and the
// progress toward it in percent. Part of the progress: every change marks
// the save changed.
class LevelReward {
public:
    explicit LevelReward(const DataGame& data)
        : _itemId(data.progress.levelReward.itemId), _progress(data.progress.levelReward.progress) {}
    bool HaveItem() const { return _itemId.has_value(); }
    uint32_t ItemId() const { return _itemId.value_or(0); }
    float Progress() const { return _progress; }
    void ResetProgress() {
        _progress = 0.f;
        PersistentChanges::Mark();
    }
    void ResetItemWithProgress() {
        _itemId = 0u;
        _progress = 0.f;
        PersistentChanges::Mark();
    }
    void SetItem(uint32_t itemId) {
        _itemId = itemId;
        PersistentChanges::Mark();
    }
    void SetProgress(float progress) {
        _progress = progress;
        PersistentChanges::Mark();
    }
    void ChangeItemWithProgress(uint32_t itemId, float progress) {
        SetItem(itemId);
        SetProgress(progress);
    }
    void Save(DataGame& data) const {
        data.progress.levelReward.itemId = ItemId();
        data.progress.levelReward.progress = _progress;
    }

private:
    std::optional<uint32_t> _itemId;
    float _progress = 0.f;
};

} // namespace game
