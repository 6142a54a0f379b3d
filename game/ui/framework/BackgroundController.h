#pragma once
// Fades the dimming background in and out under the topmost window. Fades
// never overlap: starting one stops the other and continues from the
// mirrored progress.
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"

namespace game {

class BackgroundController : public engine::Behaviour {
    ENGINE_TYPE(BackgroundController)
public:
    static void Reflect(engine::Reflector& r);
    void Init();
    void Show();
    void Hide();
    bool ShowInProgress() const { return _showInProgress; }
    bool HideInProgress() const { return _hideInProgress; }
    float CurrentProgress() const { return _currentProgress; }
    static void SetAlpha(engine::Image& image, float alpha);

private:
    engine::Routine FadeIn(float start);
    engine::Routine FadeOut(float start);
    engine::Routine Toggle(float start, const engine::AnimationCurve& curve, float toggleTime, float startValue, float endValue);

    engine::Ref<engine::Image> _backgroundImage;
    float _maxBackgroundAlpha = 0.787f;
    engine::AnimationCurve _showCurve;
    engine::AnimationCurve _hideCurve;
    float _showTime = 0.25f;
    float _hideTime = 0.25f;
    engine::RoutineHandle _showHandle, _hideHandle;
    bool _showInProgress = false;
    bool _hideInProgress = false;
    float _currentProgress = 0.f;
};

} // namespace game
