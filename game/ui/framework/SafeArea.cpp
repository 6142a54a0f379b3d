/*
 * Finds the panel in Awake and fits it in Start, which relies on that lookup.
 */
#include "game/ui/framework/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_COMPONENT(SafeArea, engine::Behaviour)

void SafeArea::Awake() { _panel = GetGameObject().GetComponent<engine::RectTransform>(); }

void SafeArea::Start() {
    const engine::Rect r = engine::Screen::SafeArea();
    // _lastSafeArea starts as zeros, so an all-zero area leaves the panel's layout as it is.
    if (!(r == _lastSafeArea)) ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(const engine::Rect& r) {
    _lastSafeArea = r;
    if (_panel) _panel->FitToArea(r, engine::Screen::Width(), engine::Screen::Height());
}

} // namespace game
