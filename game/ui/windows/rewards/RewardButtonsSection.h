#pragma once
// A reward section with a plain rewarded-video button.
#include "game/ui/windows/rewards/BaseRewardSection.h"
#include "game/ui/windows/rewards/RewardButton.h"

namespace game {

class RewardButtonsSection : public BaseRewardSection {
    ENGINE_TYPE(RewardButtonsSection)
public:
    static void Reflect(engine::Reflector& r);
    RewardButton* GetRewardButton() const override { return _rewardButton.Get(); }

private:
    engine::Ref<RewardButton> _rewardButton;
};

} // namespace game
