#pragma once
// The screen after a lost run: an interstitial, then a skip button after the
// section's delay that plays the same level again.
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace game {

class RewardButtonsSection;

class LoseWindow : public Window {
    ENGINE_TYPE(LoseWindow)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr const char* PLACEMENT = "lose";

    void OnRewardSectionResult(EnumRewardResult result);
    RewardButtonsSection* Section() const { return _rewardButtonsSection.Get(); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Ref<RewardButtonsSection> _rewardButtonsSection;
};

} // namespace game
