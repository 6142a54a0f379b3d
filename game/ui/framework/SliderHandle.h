#pragma once
// The handle of a custom slider: knows whether the finger holds it (the
// slider tells it) and shows the picture of the state it stands on.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine

namespace game {

class SliderHandle : public engine::Behaviour {
    ENGINE_TYPE(SliderHandle)
public:
    static void Reflect(engine::Reflector&) {}

    bool HandleIsPressed = false;

    bool IsShowing() const { return GetGameObject().ActiveSelf(); }
    void SetShowState(bool show) { GetGameObject().SetActive(show); }
    void SetHandleSprite(std::shared_ptr<engine::Sprite> sprite);

protected:
    void Awake() override;
    void OnDisable() override { HandleIsPressed = false; }

private:
    engine::Ref<engine::Image> _image;
};

} // namespace game
