#pragma once
// The rewarded-video button of a reward section: waits, polling every frame,
// until a video is available (loading caption and picture meanwhile), then
// offers it; a press plays the video and reports whether it was earned.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace game {

class RewardButton : public engine::Behaviour {
    ENGINE_TYPE(RewardButton)
public:
    static void Reflect(engine::Reflector& r);

    void SetPlacement(const std::string& placement) { _placement = placement; }
    const std::string& Placement() const { return _placement; }
    void SetHandler(std::function<void(bool)> callback) { _rewardCallback = std::move(callback); }
    virtual void Begin();
    engine::Button* GetButton() const { return _button.Get(); }

protected:
    void Awake() override;
    virtual void Init() {}
    virtual void OnRewardLoaded() {}
    engine::Routine RewardRoutine();

private:
    engine::Routine AdLoading();
    void ClickHandler();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _takeMessage;
    engine::Ref<engine::Text> _loadingMessage;
    engine::Ref<engine::Image> _statusIcon;
    std::shared_ptr<engine::Sprite> _loadingSprite;
    std::shared_ptr<engine::Sprite> _readySprite;
    std::function<void(bool)> _rewardCallback;
    std::string _placement = "non";
};

} // namespace game
