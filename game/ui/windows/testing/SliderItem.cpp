/*
 * Presents one choice as a pair of images, of which one shows at a time, and reports presses to
 * its owner. Awake finds the parts and Start puts the item in its inactive state. The active
 * image's visibility is itself the record of the state, with no separate flag.
 */
#include "game/ui/windows/testing/SliderItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_COMPONENT(SliderItem, engine::Behaviour)

namespace {
engine::Image* ImageAt(engine::Transform& t, const char* path) {
    engine::Transform* child = t.Find(path);
    return child ? child->GetGameObject().GetComponent<engine::Image>() : nullptr;
}
} // namespace

void SliderItem::Awake() {
    _activeImage = ImageAt(GetTransform(), ACTIVE_IMAGE);
    _inactiveImage = ImageAt(GetTransform(), INACTIVE_IMAGE);
    _button = GetGameObject().GetComponent<engine::Button>();
}

void SliderItem::Start() {
    if (_button) _button->OnClick.Add(this, &SliderItem::OnButtonClick);
    // An item made active before Start runs is set back to inactive here.
    if (_activeImage) _activeImage->GetGameObject().SetActive(false);
    if (_inactiveImage) _inactiveImage->GetGameObject().SetActive(true);
}

// Looks at the whole hierarchy, so an item under a switched-off parent counts as inactive, as does
// one without an active image.
bool SliderItem::IsActive() const { return _activeImage && _activeImage->GetGameObject().ActiveInHierarchy(); }

std::shared_ptr<engine::Sprite> SliderItem::ActiveSprite() const {
    return _activeImage ? _activeImage->GetSprite() : nullptr;
}

void SliderItem::SetActiveState(bool active) {
    if (_activeImage) _activeImage->GetGameObject().SetActive(active);
    if (_inactiveImage) _inactiveImage->GetGameObject().SetActive(!active);
}

void SliderItem::SetSpritesForStates(std::shared_ptr<engine::Sprite> active, std::shared_ptr<engine::Sprite> inactive) {
    if (_activeImage) _activeImage->SetSprite(std::move(active));
    if (_inactiveImage) _inactiveImage->SetSprite(std::move(inactive));
}

// Fires when the pointer goes down, without waiting for release, and passes the item so one
// handler can serve several.
void SliderItem::OnPointerDown(engine::PointerEventData&) { OnClick.Invoke(this); }

} // namespace game
