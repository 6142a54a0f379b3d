#pragma once
// A reward section whose button shows a multiplier counting down.
#include "game/ui/windows/rewards/BaseRewardSection.h"
#include "game/ui/windows/rewards/RewardTimerButton.h"

namespace game {

class TimerRewardButtonsSection : public BaseRewardSection {
    ENGINE_TYPE(TimerRewardButtonsSection)
public:
    static void Reflect(engine::Reflector& r);
    RewardButton* GetRewardButton() const override { return _rewardButton.Get(); }
    int Power() const { return _rewardButton ? _rewardButton->Power() : 0; }

private:
    engine::Ref<RewardTimerButton> _rewardButton;
};

} // namespace game
