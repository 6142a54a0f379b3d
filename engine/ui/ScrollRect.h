#pragma once
// A scroll view: dragging moves the content inside the viewport (the
// element itself unless set), horizontally and/or vertically, kept so that
// the content never leaves a gap at an edge it covers. Put a Mask on the
// viewport to clip the content.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_TYPE(ScrollRect)

public:
    static void Reflect(Reflector& r);
    Event<Vector2> OnValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* c) { _content = c; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { _viewport = v; }
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetAxes(bool horizontal, bool vertical) {
        _horizontal = horizontal;
        _vertical = vertical;
    }
    bool IsDragging() const { return _dragging; }
    // 0..1 per axis: (0, 0) shows the lower-left end of the content, (0, 1) its top.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    // Moves the content by a delta in canvas units, clamped to its bounds.
    void ScrollBy(const Vector2& delta);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    // Content bounds relative to the viewport rectangle (viewport local space).
    void Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    float CanvasScale() const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    bool _dragging = false;
};

} // namespace engine
