#pragma once
// The level item reward's bar: the item's hidden picture behind, its open
// picture filling over it, and the percentage, animated toward a progress.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class ConfLevelRewardItem;

class LevelRewardFiller : public engine::Behaviour {
    ENGINE_TYPE(LevelRewardFiller)
public:
    static void Reflect(engine::Reflector& r);

    engine::Event<> OnCompletedFilling;

    void SetItem(const ConfLevelRewardItem& item, float startProgress);
    void FillTo(float progress);
    void SetProgressText(float progress);

    engine::Image* FillingImage() const { return _fillingImage.Get(); }
    engine::Image* BackgroundImage() const { return _backgroundImage.Get(); }
    engine::Text* ProgressText() const { return _progressText.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _fillingTime = 2.f;
    float _startProgress = 0.f;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _fillingImage;
    engine::Ref<engine::Text> _progressText;
    engine::Sequence _fill;
};

} // namespace game
