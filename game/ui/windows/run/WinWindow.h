#pragma once
// The screen after a won run: the coins earned ("+N"), an interstitial, and
// a skip button after the section's delay that flies coins to the counter
// and goes on to the next level. The level item reward block stays hidden.
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace engine {
class Text;
}

namespace game {

class LevelRewardSection;
class SkipButtonSlot;
class TimerRewardButtonsSection;

class WinWindow : public Window {
    ENGINE_TYPE(WinWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Keep; }
    // The run's end is read over the dimmed scene.
    bool NeedShowBackground() const override { return true; }
    static constexpr const char* PLACEMENT = "win";

    void OnRewardSectionResult(EnumRewardResult result);
    TimerRewardButtonsSection* Section() const { return _rewardButtonsSection.Get(); }
    LevelRewardSection* LevelReward() const { return _levelRewardSection.Get(); }
    engine::Text* Counter() const { return _counter.Get(); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Routine PrePlay();

    engine::Ref<LevelRewardSection> _levelRewardSection;
    engine::Ref<TimerRewardButtonsSection> _rewardButtonsSection;
    engine::Ref<engine::Text> _counter;
    engine::Ref<SkipButtonSlot> _skipSlot;
};

} // namespace game
