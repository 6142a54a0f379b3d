#pragma once
// The win window's block that fills a bar toward the item earned over
// several levels and, when full, offers it in the item reward window.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace game {

class ItemRewardWindow;
class LevelRewardFiller;

class LevelRewardSection : public engine::Behaviour {
    ENGINE_TYPE(LevelRewardSection)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr const char* FILLER_NAME = "IconsFillBar";

    void Init(const std::string& alias);
    void ChangeProgress(bool canCompletedProgress);
    void Show();
    void Hide();
    void SetIsWorking(bool working) { _isWorking = working; }
    bool IsWorking() const { return _isWorking; }
    bool HasReward() const { return _progression && _progression->HasReward(); }
    LevelRewardProgression* Progression() const { return _progression.get(); }
    LevelRewardFiller* Filler() const { return _filler.Get(); }

    void OnFillerFinishedFilling();
    void OnRewardWindowResult(RewardStatus status);
    void ApplyRewardItem();
    void OnPlayerSkipReward() { Hide(); }
    void OnPlayerNeedReward() { ApplyRewardItem(); }

protected:
    void Awake() override;

private:
    std::unique_ptr<LevelRewardProgression> _progression;
    engine::Ref<LevelRewardFiller> _filler;
    engine::Ref<ItemRewardWindow> _rewardWindow;
    bool _isWorking = false;
};

} // namespace game
