#pragma once
// The screen after a lost run: an interstitial, then a skip button after the
// section's delay that plays the same level again.
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace engine {
class LocalizedText;
}

namespace game {

class RewardButtonsSection;
class SkipButtonSlot;

class LoseWindow : public Window {
    ENGINE_TYPE(LoseWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Keep; }
    bool NeedShowBackground() const override { return true; }
    // Why the run was lost, as a term of the texts table.
    static constexpr const char* REASON_EMPTY = "Your cart was empty";
    static constexpr const char* REASON_ONE_LEFT = "Only one product left";
    static const char* ReasonFor(int score) { return score <= 0 ? REASON_EMPTY : REASON_ONE_LEFT; }
    static constexpr const char* PLACEMENT = "lose";

    void OnRewardSectionResult(EnumRewardResult result);
    RewardButtonsSection* Section() const { return _rewardButtonsSection.Get(); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Ref<RewardButtonsSection> _rewardButtonsSection;
    engine::Ref<engine::LocalizedText> _reason;
    engine::Ref<SkipButtonSlot> _skipSlot;
};

} // namespace game
