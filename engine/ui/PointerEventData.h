#pragma once
// What a pointer handler learns about the primary pointer (mouse or first
// touch): positions in screen pixels from the bottom left, the objects that
// took the press and the drag, and whether the press can still become a click.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
    Vector2 position{0.f};
    Vector2 delta{0.f};
    Vector2 pressPosition{0.f};
    int button = 0;
    Ref<GameObject> pointerEnter;    // the object under the pointer
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the graphic the press hit
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

} // namespace engine
