#pragma once
// The pointer event system: each frame the primary pointer is cast against
// the graphics of every canvas, topmost first (higher sorting order, then
// reverse hierarchy order), skipping graphics that are not raycast targets,
// lie under a canvas group that lets rays pass, or are clipped by a mask.
// Presses, releases, clicks, drags and hovering are dispatched to the
// handlers (PointerHandlers.h). Runs from injected input in tests.
#include <vector>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;
class Graphic;

class EventSystem {
public:
    // Pixels the pointer must move from the press before a drag begins.
    static constexpr float DRAG_THRESHOLD = 10.f;
    // A press that travels farther than this share of the screen's width is
    // a swipe (steering under a card, say), not a tap: it clicks nothing.
    static constexpr float SWIPE_SCREEN_FRACTION = 0.05f;
    static float SwipeDistance();

    // Graphics under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);
    static GameObject* Raycast(const Vector2& screenPoint);
    // Whether the pointer is over a graphic that catches rays.
    static bool IsPointerOverUI();
    // Every drawn graphic of the canvas's own branch, in drawing order.
    static void CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out);
    // All drawn graphics, bottom first, over every canvas.
    static std::vector<Graphic*> DrawList();

    // Reads the primary pointer and dispatches this frame's events.
    static void Process();
    static void Reset();
    static const PointerEventData& Pointer();

    // The object from `start` upward that handles H, or null.
    template <class H> static GameObject* HandlerObject(GameObject* start);
    // Calls fn(handler) on the handlers of that object; returns it.
    template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* start, F fn);
};

template <class H> GameObject* EventSystem::HandlerObject(GameObject* start) {
    for (GameObject* go = start; go;) {
        for (const auto& c : go->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return go;
        Transform* p = go->GetTransform().Parent();
        go = p ? &p->GetGameObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F> GameObject* EventSystem::ExecuteHierarchy(GameObject* start, F fn) {
    GameObject* go = HandlerObject<H>(start);
    if (!go) return nullptr;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t && t->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(t.Get()));
    return go;
}

} // namespace engine
