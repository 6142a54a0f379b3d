#include "game/ui/windows/rewards/ItemRewardWindow.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflection.h"
#include "game/ui/windows/rewards/RewardButtonsSection.h"

namespace game {

ENGINE_COMPONENT(ItemRewardWindow, game::Window)

void ItemRewardWindow::Reflect(engine::Reflector& r) { r.Field("_rewardButtonsSection", &ItemRewardWindow::_rewardButtonsSection); }

void ItemRewardWindow::OnInit() {
    if (_rewardButtonsSection) _rewardButtonsSection->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
}

void ItemRewardWindow::OnRewardSectionResult(EnumRewardResult result) {
    switch (result) {
    case EnumRewardResult::NEED_REWARD:
        if (_callback) _callback(RewardStatus::PlayerNeedsReward);
        break;
    case EnumRewardResult::SKIP:
        if (_callback) _callback(RewardStatus::PlayerRefused);
        break;
    case EnumRewardResult::FAIL:
        if (_rewardButtonsSection) _rewardButtonsSection->Begin();
        break;
    default: throw engine::ArgumentOutOfRangeException("result");
    }
}

} // namespace game
