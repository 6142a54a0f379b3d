#pragma once
// One day card of the daily window: the reward's picture and a caption over
// one of four backgrounds — a day to come, a claimed day (with a tick), the
// day being claimed (highlighted, with a burst) and the cycle's last day.
//
// Template fields: "_background", "_icon" (images), "_message", "_time"
// (texts; "_time" carries the caption), "_defaultBackground",
// "_getBackground", "_currentBackground", "_lastDayBackground" (pictures),
// "_newVFX", "_receivedMarker" (objects), "_defaultColour",
// "_currentColour", "_getColour", "_lastDayColour".
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Sprite;
class Text;
} // namespace engine

namespace game {

class DailyRewardView : public engine::Behaviour {
    ENGINE_TYPE(DailyRewardView)
public:
    static void Reflect(engine::Reflector& r);
    enum class BackgroundEnum { DEFAULT = 0, RECEIVED = 1, LAST_DAY = 2 };

    void SetItemView(std::shared_ptr<engine::Sprite> icon, const std::string& timeMessage);
    void SetReceivedView();
    void SetNewView();
    void ChangeBackground(BackgroundEnum background);

    engine::Image* Background() const { return _background.Get(); }
    engine::Image* Icon() const { return _icon.Get(); }
    engine::Text* Caption() const { return _time.Get(); }
    engine::GameObject* NewEffect() const { return _newVFX.Get(); }
    engine::GameObject* ReceivedMarker() const { return _receivedMarker.Get(); }
    bool HasBackground(const std::shared_ptr<engine::Sprite>& which) const;
    const std::shared_ptr<engine::Sprite>& DefaultBackground() const { return _defaultBackground; }
    const std::shared_ptr<engine::Sprite>& ReceivedBackground() const { return _getBackground; }
    const std::shared_ptr<engine::Sprite>& CurrentBackground() const { return _currentBackground; }
    const std::shared_ptr<engine::Sprite>& LastDayBackground() const { return _lastDayBackground; }

private:
    void SetBackground(const std::shared_ptr<engine::Sprite>& sprite);
    void SetCaptionColour(const engine::Color& c);

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _message;
    engine::Ref<engine::Text> _time;
    std::shared_ptr<engine::Sprite> _defaultBackground;
    std::shared_ptr<engine::Sprite> _getBackground;
    std::shared_ptr<engine::Sprite> _currentBackground;
    std::shared_ptr<engine::Sprite> _lastDayBackground;
    engine::Ref<engine::GameObject> _newVFX;
    engine::Ref<engine::GameObject> _receivedMarker;
    engine::Color _defaultColour = engine::Color::White();
    engine::Color _currentColour = engine::Color::White();
    engine::Color _getColour = engine::Color::White();
    engine::Color _lastDayColour = engine::Color::White();
};

} // namespace game
