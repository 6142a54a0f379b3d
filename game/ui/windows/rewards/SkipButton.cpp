/*
 * Finds the child button and caption by path, passes clicks to the handler, and switches both
 * objects on or off together. Missing children are tolerated.
 */
#include "game/ui/windows/rewards/SkipButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_COMPONENT(SkipButton, engine::Behaviour)

void SkipButton::Awake() {
    if (engine::Transform* b = GetTransform().Find("Button")) _button = b->GetGameObject().GetComponent<engine::Button>();
    if (engine::Transform* t = GetTransform().Find("Button/Text")) _text = t->GetGameObject().GetComponent<engine::Text>();
    if (_button)
        _button->OnClick.Add([this] {
            // The handler is looked up at each click, so it can be set or replaced after the
            // listener is added.
            if (_callback) _callback();
        });
}

void SkipButton::SetView(bool visible) {
    if (!_button) Awake();
    if (_button) _button->GetGameObject().SetActive(visible);
    if (_text) _text->GetGameObject().SetActive(visible);
}

} // namespace game
