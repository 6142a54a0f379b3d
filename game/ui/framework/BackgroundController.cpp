/*
 * Fades the background image's alpha between 0 and the configured maximum. Show and Hide each
 * start a routine around the shared Toggle; the two progress flags and _currentProgress let one
 * take over from the other midway. Init gives the clear, switched-off starting state. Without an
 * image the fades still take their time but draw nothing.
 */
#include "game/ui/framework/BackgroundController.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_COMPONENT(BackgroundController, engine::Behaviour)

void BackgroundController::Reflect(engine::Reflector& r) {
    r.Field("_backgroundImage", &BackgroundController::_backgroundImage)
        .Field("_maxBackgroundAlpha", &BackgroundController::_maxBackgroundAlpha)
        .Field("_showCurve", &BackgroundController::_showCurve)
        .Field("_hideCurve", &BackgroundController::_hideCurve)
        .Field("_showTime", &BackgroundController::_showTime)
        .Field("_hideTime", &BackgroundController::_hideTime);
}

void BackgroundController::SetAlpha(engine::Image& image, float alpha) { image.SetColor(image.GetColor().WithAlpha(alpha)); }

void BackgroundController::Init() {
    if (!_backgroundImage) return;
    SetAlpha(*_backgroundImage, 0.f);
    _backgroundImage->GetGameObject().SetActive(false);
}

void BackgroundController::Show() {
    if (_showInProgress) return;
    float start = 0.f;
    if (_hideInProgress) {
        StopRoutine(_hideHandle);
        // The stopped routine never reaches the line that clears its flag, so it is cleared here.
        _hideInProgress = false;
        // A hide stopped at 0.3 starts the show at 0.7: with a _showTime of 0.25 s, 0.075 s
        // remain. With linear curves the alpha carries on from 0.7 of the maximum without a jump.
        start = 1.f - _currentProgress;
    }
    _showHandle = StartRoutine(FadeIn(start));
}

void BackgroundController::Hide() {
    if (_hideInProgress) return;
    float start = 0.f;
    if (_showInProgress) {
        StopRoutine(_showHandle);
        _showInProgress = false;
        start = 1.f - _currentProgress;
    }
    _hideHandle = StartRoutine(FadeOut(start));
}

engine::Routine BackgroundController::FadeIn(float start) {
    _showInProgress = true;
    if (_backgroundImage) _backgroundImage->GetGameObject().SetActive(true);
    co_await Toggle(start, _showCurve, _showTime, 0.f, _maxBackgroundAlpha);
    _showInProgress = false;
}

engine::Routine BackgroundController::FadeOut(float start) {
    _hideInProgress = true;
    co_await Toggle(start, _hideCurve, _hideTime, _maxBackgroundAlpha, 0.f);
    if (_backgroundImage) _backgroundImage->GetGameObject().SetActive(false);
    _hideInProgress = false;
}

engine::Routine BackgroundController::Toggle(float start, const engine::AnimationCurve& curve, float toggleTime,
                                             float startValue, float endValue) {
    _currentProgress = start;
    float time = start * toggleTime;
    // A toggleTime of 0 skips the loop, and with it the division, and goes straight to the end
    // value.
    while (time < toggleTime) {
        _currentProgress = time / toggleTime;
        if (_backgroundImage)
            SetAlpha(*_backgroundImage, startValue + (endValue - startValue) * curve.Evaluate(time / toggleTime));
        co_await engine::NextFrame();
        // Real time: the dimming also comes and goes over a paused game.
        time += engine::Time::UnscaledDeltaTime();
    }
    // The loop ends before progress 1 is drawn, so the exact end alpha is set here.
    if (_backgroundImage) SetAlpha(*_backgroundImage, endValue);
}

} // namespace game
