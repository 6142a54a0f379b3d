#pragma once
// The block at the bottom of a reward window: a rewarded-video button and a
// skip button that appears only after a delay. It reports the player's
// choice to its window as SKIP, FAIL or NEED_REWARD.
#include <string>

#include "engine/core/Behaviour.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace game {

class RewardButton;
class SkipButton;

class BaseRewardSection : public engine::Behaviour {
    ENGINE_TYPE(BaseRewardSection)
public:
    static void Reflect(engine::Reflector& r);

    virtual RewardButton* GetRewardButton() const = 0;

    void SetCallback(RewardResult callback) { _resultCallback = std::move(callback); }
    void SetPlacement(const std::string& placement);
    // Starts the reward button anew and the skip delay over again.
    void Begin();
    void HideRewardButton();
    void Show();
    void Hide();
    SkipButton* GetSkipButton() const { return _skipButton.Get(); }
    float DelayForShowingSkipButton() const { return _delayForShowingSkipButton; }

protected:
    void Awake() override;

private:
    engine::Routine ShowSkipButtonAfterDelay();
    void RewardButtonCallback(bool earned);
    void OnClickSkipButton();

    float _delayForShowingSkipButton = 3.f;
    engine::Ref<SkipButton> _skipButton;
    engine::RoutineHandle _skipButtonShowDelay;
    RewardResult _resultCallback;
};

} // namespace game
