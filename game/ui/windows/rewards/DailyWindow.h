#pragma once
// The daily reward: the cycle's days as a grid of cards (claimed days
// ticked, today highlighted, the last day set apart) and today's reward
// claimed once, multiplied by the countdown multiplier when a rewarded video
// is watched and the item allows it. Coins fly to the counter on the way out.
//
// Template fields: "_rewardSection" (TimerRewardButtonsSection),
// "_viewPrefab" (DailyRewardView), "_title", "_row1", "_row2", "_row3" (one
// slot child per card), "_isCoinsReward" (the coin flight for any reward).
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace engine {
class Transform;
}

namespace game {

class DailyReward;
class DailyRewardView;
class TimerRewardButtonsSection;

// Shown with the daily reward it claims: the game's own (the claim is saved
// with it) or one made for the occasion, which the window keeps alive.
class DailyWindow : public ParameterWindow<std::shared_ptr<DailyReward>> {
    ENGINE_TYPE(DailyWindow)
public:
    static void Reflect(engine::Reflector& r);

    bool NeedShowBackground() const override { return false; }
    // Over the main window it is shown on.
    int ZOrder() const override { return -2; }

    void FillGrid();
    void CreateView(engine::Transform* parent, int dayIndex);
    void TakeReward();
    void OnRewardSectionResult(EnumRewardResult result);

    TimerRewardButtonsSection* Section() const { return _rewardSection.Get(); }
    const std::vector<engine::Ref<DailyRewardView>>& Cards() const { return _cards; }
    DailyRewardView* TodayCard() const { return _todayReward.Get(); }
    bool Claimed() const { return _claimed; }
    int PowerAmount() const { return _powerAmount; }

protected:
    void OnInit() override;
    void OnShow(std::shared_ptr<DailyReward> argument) override;

private:
    engine::Routine PreCloseRoutine();

    engine::Ref<TimerRewardButtonsSection> _rewardSection;
    engine::Ref<DailyRewardView> _viewPrefab;
    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::Transform> _row1;
    engine::Ref<engine::Transform> _row2;
    engine::Ref<engine::Transform> _row3;
    std::shared_ptr<DailyReward> _dailyReward;
    engine::Ref<DailyRewardView> _todayReward;
    bool _isCoinsReward = false;
    bool _canPowerAmount = false;
    int _powerAmount = 1;
    bool _claimed = false;
    std::vector<engine::Ref<DailyRewardView>> _cards;
};

} // namespace game
