/*
 * Finds the icon image on the child "BehaviourIcon" on waking and puts the given sprites on it;
 * without that image a sprite is dropped.
 */
#include "game/ui/framework/SliderHandle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_COMPONENT(SliderHandle, engine::Behaviour)

void SliderHandle::Awake() {
    if (engine::Transform* t = GetTransform().Find("BehaviourIcon")) _image = t->GetGameObject().GetComponent<engine::Image>();
}

void SliderHandle::SetHandleSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (_image) _image->SetSprite(std::move(sprite));
}

} // namespace game
