/*
 * Scrolls a content rectangle inside a viewport by changing the content's anchored position. Drags
 * and SetNormalizedPosition both end in ScrollBy, which measures the two rectangles with Bounds,
 * limits the move and then invokes OnValueChanged with the new normalized position. No scroll
 * position is stored: it is worked out from the current rectangles each time.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(ScrollRect, Behaviour)

void ScrollRect::Reflect(Reflector& r) {
    r.Field("content", &ScrollRect::_content)
        .Field("viewport", &ScrollRect::_viewport)
        .Field("horizontal", &ScrollRect::_horizontal)
        .Field("vertical", &ScrollRect::_vertical);
}

RectTransform* ScrollRect::Viewport() const {
    if (_viewport) return _viewport.Get();
    return dynamic_cast<RectTransform*>(&GetTransform());
}

float ScrollRect::CanvasScale() const {
    RectTransform* v = Viewport();
    // The lower limit keeps OnDrag from dividing by zero when the viewport is scaled to nothing.
    return v ? std::max(1e-6f, v->LossyScale().x) : 1.f;
}

void ScrollRect::Bounds(Vector2& cMin, Vector2& cMax, Vector2& vMin, Vector2& vMax) const {
    // Callers must have checked that content and viewport exist. Two opposite corners are enough
    // as long as the content isn't rotated against the viewport.
    RectTransform* view = Viewport();
    Rect vr = view->GetRect();
    vMin = {vr.x, vr.y};
    vMax = {vr.xMax(), vr.yMax()};
    auto corners = _content->GetWorldCorners();
    cMin = Vector2(view->InverseTransformPoint(corners[0]));
    cMax = Vector2(view->InverseTransformPoint(corners[2]));
}

void ScrollRect::ScrollBy(const Vector2& d) {
    if (!_content || !Viewport()) return;
    Vector2 delta{_horizontal ? d.x : 0.f, _vertical ? d.y : 0.f};
    Vector2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    for (int a = 0; a < 2; ++a) {
        float cSize = cMax[a] - cMin[a], vSize = vMax[a] - vMin[a];
        // This test also guarantees lo < hi below, which std::clamp needs: hi - lo equals cSize -
        // vSize.
        if (cSize <= vSize) {
            delta[a] = 0.f; // content fits: nothing to scroll
            continue;
        }
        // Keep the content covering the viewport on both sides.
        float lo = vMax[a] - cMax[a], hi = vMin[a] - cMin[a];
        // For a viewport of 0 to 100 and content of -50 to 150, the move is limited to -50 through
        // 50.
        delta[a] = std::clamp(delta[a], lo, hi);
    }
    if (delta == Vector2(0.f)) return;
    // Viewport-local units to the content's parent units (same scale here).
    _content->SetAnchoredPosition(_content->AnchoredPosition() + delta);
    OnValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!_content || !Viewport()) return Vector2(0.f);
    Vector2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    Vector2 out{0.f};
    for (int a = 0; a < 2; ++a) {
        float range = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        // With the same numbers the range is 200 - 100 = 100 and the result (0 + 50) / 100 = 0.5.
        // Content that fits gives 0.
        out[a] = range > 0.f ? Mathf::Clamp01((vMin[a] - cMin[a]) / range) : 0.f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    if (!_content || !Viewport()) return;
    Vector2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    Vector2 delta{0.f};
    for (int a = 0; a < 2; ++a) {
        float range = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        if (range <= 0.f) continue;
        float want = vMin[a] - Mathf::Clamp01(p[a]) * range; // content's min edge
        delta[a] = want - cMin[a];
    }
    bool h = _horizontal, v = _vertical;
    // ScrollBy drops movement on a switched-off axis, so both are switched on for this call and
    // restored afterwards; a position set by code is not bound by the drag axes.
    _horizontal = _vertical = true;
    ScrollBy(delta);
    _horizontal = h;
    _vertical = v;
}

void ScrollRect::OnBeginDrag(PointerEventData&) { _dragging = true; }

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging) return;
    // Pointer movement is divided by the scale so the content keeps pace with it: a delta of 30 at
    // scale 2 moves the content 15 units.
    ScrollBy(e.delta / CanvasScale());
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

} // namespace engine
