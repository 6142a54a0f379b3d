#pragma once
// The coins earned while the player was away, paid once: as they stand on
// the skip button, or multiplied by the countdown multiplier for a rewarded
// video. Coins fly to the counter on the way out.
//
// Template fields: "_rewardButtons" (TimerRewardButtonsSection), "_coinsEarn"
// (the amount's label).
#include "engine/core/Routine.h"
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace engine {
class Text;
}

namespace game {

class TimerRewardButtonsSection;

class OfflineWindow : public ParameterWindow<int> {
    ENGINE_TYPE(OfflineWindow)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr const char* PLACEMENT = "offline";

    int ZOrder() const override { return -2; }

    void AddCoins(int multiplier);
    void OnRewardSectionResult(EnumRewardResult result);

    TimerRewardButtonsSection* Section() const { return _rewardButtons.Get(); }
    engine::Text* CoinsLabel() const { return _coinsEarn.Get(); }
    bool Paid() const { return _paid; }

protected:
    void OnInit() override;
    void OnShow(int argument) override;

private:
    engine::Routine PreCloseRoutine();

    engine::Ref<TimerRewardButtonsSection> _rewardButtons;
    engine::Ref<engine::Text> _coinsEarn;
    int _bonusAmount = 0;
    bool _paid = false;
};

} // namespace game
