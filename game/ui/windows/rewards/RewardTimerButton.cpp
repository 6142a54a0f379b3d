/*
 * Runs a reward button whose multiplier drops while the player waits. Begin resets the multiplier
 * and hides the bar and label; OnRewardLoaded then starts the Countdown routine, which shows both
 * and lowers _power step by step to the minimum. Power() reads that same field, so its value
 * follows the countdown. OnDisable stops the routine.
 */
#include "game/ui/windows/rewards/RewardTimerButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Tween.h"

namespace game {

ENGINE_COMPONENT(RewardTimerButton, game::RewardButton)

void RewardTimerButton::Reflect(engine::Reflector& r) {
    r.Field("_timer", &RewardTimerButton::_timer)
        .Field("_power", &RewardTimerButton::_powerLabel)
        .Field("_maximumPower", &RewardTimerButton::_maximumPower)
        .Field("_minimumPower", &RewardTimerButton::_minimumPower)
        .Field("_timerLoadColour", &RewardTimerButton::_timerLoadColour);
}

void RewardTimerButton::Init() {
    if (_powerLabel) _textColour = _powerLabel->GetColor();
}

void RewardTimerButton::Begin() {
    RewardButton::Begin();
    _power = _maximumPower;
    // The floor is held between 1 and the maximum: a minimum of 0 becomes 1, and 9 with a maximum
    // of 5 becomes 5, which leaves no steps to count.
    _minimumPower = std::clamp(_minimumPower, 1, std::max(1, _maximumPower));
    if (_timer) {
        _timer->SetFillAmount(0.f);
        _timer->GetGameObject().SetActive(false);
    }
    if (_powerLabel) _powerLabel->GetGameObject().SetActive(false);
}

void RewardTimerButton::OnRewardLoaded() { StartRoutine(Countdown()); }

// A switched-off button freezes where it is; the next Begin starts over.
void RewardTimerButton::OnDisable() { StopAllRoutines(); }

void RewardTimerButton::ShowPower() {
    if (_powerLabel) _powerLabel->SetText(engine::Format("x{0}", _power));
}

engine::Routine RewardTimerButton::Countdown() {
    ShowPower();
    if (_powerLabel) {
        _powerLabel->SetColor(_timerLoadColour);
        _powerLabel->GetGameObject().SetActive(true);
    }
    if (_timer) {
        _timer->SetFillAmount(0.f);
        _timer->SetColor(_timerLoadColour);
        _timer->GetGameObject().SetActive(true);
    }
    co_await engine::WaitForSeconds(FIRST_STEP_DELAY);
    // With 5 and 2 the loop runs three times, so x2 is reached about 3.33 seconds after the start
    // and then stays.
    while (_minimumPower < _power) {
        ShowPower();
        const float from = _timer ? _timer->FillAmount() : 0.f;
        // The tween holds its own reference to the image, so its callback does not reach through
        // this button.
        engine::Ref<engine::Image> timer = _timer;
        auto step = Tween::Animate(STEP_TIME, [timer, from](float t) {
            if (timer) timer->SetFillAmount(from + (1.f - from) * t);
        });
        co_await step;
        if (_timer) _timer->SetFillAmount(0.f);
        --_power;
    }
    ShowPower();
    if (_powerLabel) _powerLabel->SetColor(_textColour);
    if (_timer) _timer->SetColor(_textColour);
    co_await engine::NextFrame();
}

} // namespace game
