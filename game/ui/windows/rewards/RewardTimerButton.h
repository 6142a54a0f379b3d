#pragma once
// A rewarded-video button whose multiplier counts down while the player
// hesitates: x5, x4, x3, x2 with the defaults, one step a second, a fill bar
// running once per step. The value shown when the video is chosen is what
// the reward is multiplied by.
#include "engine/math/Color.h"
#include "game/ui/windows/rewards/RewardButton.h"

namespace game {

class RewardTimerButton : public RewardButton {
    ENGINE_TYPE(RewardTimerButton)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr float FIRST_STEP_DELAY = 0.33f;
    static constexpr float STEP_TIME = 1.f;

    int Power() const { return _power; }
    void SetPower(int power) { _power = power; }
    int MinimumPower() const { return _minimumPower; }
    void Begin() override;

protected:
    void Init() override;
    void OnRewardLoaded() override;
    void OnDisable() override;

private:
    engine::Routine Countdown();
    void ShowPower();

    engine::Ref<engine::Image> _timer;
    engine::Ref<engine::Text> _powerLabel;
    int _maximumPower = 5;
    int _minimumPower = 2;
    engine::Color _timerLoadColour = engine::Color::White();
    int _power = 5;
    engine::Color _textColour = engine::Color::White();
};

} // namespace game
