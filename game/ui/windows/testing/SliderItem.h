#pragma once
// One selectable state of the step slider: an icon with an active and an
// inactive picture; a press on it raises OnClick with the item.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Button;
class Image;
class Sprite;
} // namespace engine

namespace game {

class SliderItem : public engine::Behaviour, public engine::IPointerDownHandler {
    ENGINE_TYPE(SliderItem)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr const char* ACTIVE_IMAGE = "ActiveItemImg";
    static constexpr const char* INACTIVE_IMAGE = "InactiveItemImg";

    engine::Event<SliderItem*> OnClick;

    // The active picture is shown in the scene.
    bool IsActive() const;
    std::shared_ptr<engine::Sprite> ActiveSprite() const;
    void SetActiveState(bool active);
    void SetSpritesForStates(std::shared_ptr<engine::Sprite> active, std::shared_ptr<engine::Sprite> inactive);
    void OnPointerDown(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnButtonClick() {}

    engine::Ref<engine::Image> _activeImage;
    engine::Ref<engine::Image> _inactiveImage;
    engine::Ref<engine::Button> _button;
};

} // namespace game
