/*
 * Turns each frame's mouse state into pointer events on UI objects. Graphics are collected in
 * drawing order and searched backwards for the topmost one under the pointer; events then go to
 * the nearest object at or above it that has a handler. One static State carries the press, drag
 * and hovered object between Process calls, and handlers get its event data by reference. Process
 * runs hover, press, swipe check, drag and release in that order, so a press and release in the
 * same frame still click.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {
struct State {
    PointerEventData data;
    bool pressed = false;
    Vector2 last{0.f};
    // False until the first Process after a Reset, so that frame reports no movement instead of a
    // jump from (0, 0).
    bool hasLast = false;
};
State& S() {
    static State s;
    return s;
}

// Adds an object's graphics before those of its children, which gives back-to-front order. An
// inactive object cuts off its whole branch.
void Collect(Transform& t, bool isRoot, std::vector<Graphic*>& out) {
    GameObject& go = t.GetGameObject();
    if (!go.ActiveSelf()) return;
    // Only nested canvases are tested: the starting one may itself override sorting, and skipping
    // it would leave its slot empty.
    if (!isRoot)
        if (auto* c = go.GetComponent<Canvas>(); c && c->Enabled() && c->OverrideSorting()) return; // drawn in its own slot
    for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (Transform* child : t.Children()) Collect(*child, false, out);
}

template <class H, class F> void Send(GameObject* go, F fn) {
    if (!go) return;
    // Handlers are gathered before any is called, because a call may add, remove or disable
    // components on the object. Each is checked again just before its turn.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t && t->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(t.Get()));
}
} // namespace

void EventSystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) {
    if (!canvas.IsActiveAndEnabled()) return;
    Collect(canvas.GetTransform(), true, out);
}

std::vector<Graphic*> EventSystem::DrawList() {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvas::DrawOrder()) CollectGraphics(*c, out);
    return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& p) {
    std::vector<Graphic*> all = DrawList();
    std::vector<Graphic*> hits;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Graphic* g = *it;
        if (!g->RaycastTarget()) continue;
        if (!CanvasGroup::AllowsRaycasts(g->GetTransform())) continue;
        if (Mask::IsClipped(g->GetTransform(), p)) continue;
        if (g->HitTest(p)) hits.push_back(g);
    }
    return hits;
}

GameObject* EventSystem::Raycast(const Vector2& p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : &hits.front()->GetGameObject();
}

float EventSystem::SwipeDistance() {
    // A screen 1080 pixels wide gives 54; below 200 the drag threshold of 10 takes over.
    return std::max(DRAG_THRESHOLD, SWIPE_SCREEN_FRACTION * static_cast<float>(Screen::Width()));
}

bool EventSystem::IsPointerOverUI() { return Raycast(Input::MousePosition()) != nullptr; }

const PointerEventData& EventSystem::Pointer() { return S().data; }

void EventSystem::Reset() { S() = State{}; }

void EventSystem::Process() {
    State& s = S();
    PointerEventData& e = s.data;
    Vector2 pos = Input::MousePosition();
    e.delta = s.hasLast ? pos - s.last : Vector2(0.f);
    e.position = pos;
    s.last = pos;
    s.hasLast = true;
    bool down = Input::GetMouseButtonDown(0);
    bool up = Input::GetMouseButtonUp(0);
    // Idle frames skip the ray cast. A hovered object keeps it running, since that object can move
    // or disappear under a still pointer.
    if (!down && !up && !s.pressed && e.delta == Vector2(0.f) && !e.pointerEnter) return;

    GameObject* hit = Raycast(pos);

    // Hovering: exit the old handler, enter the new one.
    GameObject* enter = HandlerObject<IPointerEnterHandler>(hit);
    GameObject* exitObj = HandlerObject<IPointerExitHandler>(hit);
    // pointerEnter holds the object that was hit, not its handler. Moving between two children of
    // one button changes it, but the handlers compare equal, so the button gets neither exit nor
    // enter.
    if (e.pointerEnter.Get() != hit) {
        GameObject* old = e.pointerEnter.Get();
        e.pointerEnter = hit;
        if (GameObject* oldExit = HandlerObject<IPointerExitHandler>(old); oldExit && oldExit != exitObj)
            Send<IPointerExitHandler>(oldExit, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        if (GameObject* oldEnter = HandlerObject<IPointerEnterHandler>(old); enter && enter != oldEnter)
            Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }

    if (down) {
        s.pressed = true;
        e.pressPosition = pos;
        // The jump to the press point must not count as drag movement.
        e.delta = Vector2(0.f);
        e.eligibleForClick = true;
        e.dragging = false;
        e.rawPointerPress = hit;
        GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // An object that handles clicks but not presses becomes the pressed one here, so the
        // release can match it.
        if (!press) press = HandlerObject<IPointerClickHandler>(hit);
        e.pointerPress = press;
        e.pointerDrag = HandlerObject<IDragHandler>(hit);
    }

    // Once lost, the click does not come back during this press, even if the pointer returns to
    // its start.
    if (s.pressed && e.eligibleForClick && glm::length(pos - e.pressPosition) > SwipeDistance()) e.eligibleForClick = false;

    if (s.pressed && e.pointerDrag) {
        if (!e.dragging && glm::length(pos - e.pressPosition) >= DRAG_THRESHOLD) {
            Send<IBeginDragHandler>(e.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
            // A drag taken by another object (a scroll view under a button)
            // ends the press: the button is released without a click.
            if (e.pointerPress && e.pointerPress.Get() != e.pointerDrag.Get()) {
                Send<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                e.pointerPress.Reset();
                e.eligibleForClick = false;
            }
        }
        // Checked again because OnBeginDrag may have removed the target. The frame that begins a
        // drag also sends its first OnDrag.
        if (e.dragging && e.delta != Vector2(0.f) && e.pointerDrag)
            Send<IDragHandler>(e.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }

    if (up && s.pressed) {
        s.pressed = false;
        GameObject* press = e.pointerPress.Get();
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickObj = HandlerObject<IPointerClickHandler>(hit);
        // Handlers are compared, not graphics: pressing a button's label and releasing on its
        // background clicks, while releasing on another button does not.
        if (press && press == clickObj && e.eligibleForClick) {
            ++e.clickCount;
            Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        // An object handling both can get a click and then the end of a drag: 20 pixels on a
        // 1080-wide screen passes the drag threshold but not the swipe distance.
        if (e.dragging && e.pointerDrag)
            Send<IEndDragHandler>(e.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
        e.pointerDrag.Reset();
        e.dragging = false;
        e.eligibleForClick = false;
    }
}

} // namespace engine
