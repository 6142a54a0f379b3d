/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a position from 0 to 1 along the area that ClickRect picks, then goes through
 * SetNormalizedValue to SetValue, which limits it, redraws and notifies listeners only on a
 * change. _grabOffset is set on press and used by each following drag, so a press must come before
 * the drags it governs.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Slider, Selectable)

std::optional<SliderDirection> EnumNames<SliderDirection>::Parse(const std::string& s) {
    if (s == "LeftToRight") return SliderDirection::LeftToRight;
    if (s == "RightToLeft") return SliderDirection::RightToLeft;
    if (s == "BottomToTop") return SliderDirection::BottomToTop;
    if (s == "TopToBottom") return SliderDirection::TopToBottom;
    // Names must match exactly, including case; an unknown one gives no value.
    return std::nullopt;
}

void Slider::Reflect(Reflector& r) {
    r.Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Field("direction", &Slider::_direction)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value);
}

// Loading fills the fields without the setters, so the value is limited here, without notifying
// listeners.
void Slider::OnAfterLoad() { _value = Clamped(_value); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // The limits may come in either order, so they are sorted before clamping.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Clamped(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float c = Clamped(v);
    if (c == _value) return;
    _value = c;
    UpdateVisuals();
    OnValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float v) {
    _minValue = v;
    SetValue(_value);
    // SetValue returns early when the value is unchanged, yet its place in the range has moved: 5
    // in 0 to 10 sits at 0.5, but at 0.25 once the maximum is 20. Hence the separate redraw.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    _maxValue = v;
    SetValue(_value);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    SetValue(_value);
}

float Slider::NormalizedValue() const {
    // A range of no width has no meaningful position, so it counts as the start.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0.f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(_minValue, _maxValue, t)); }

void Slider::SetFillRect(RectTransform* r) {
    _fillRect = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    _handleRect = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    bool reverse = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    float t = NormalizedValue();
    if (_fillRect) {
        Vector2 mn{0.f}, mx{1.f};
        // At t = 0.3 a reversed fill spans 0.7 to 1, growing from the far end, while a forward one
        // spans 0 to 0.3.
        if (reverse) mn[axis] = 1.f - t;
        else mx[axis] = t;
        _fillRect->SetAnchors(mn, mx);
    }
    if (_handleRect) {
        Vector2 mn{0.f}, mx{1.f};
        // Equal anchors on the slide axis pin the handle to one point; on the other axis it stays
        // anchored across its parent.
        mn[axis] = mx[axis] = reverse ? 1.f - t : t;
        _handleRect->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::ClickRect() const {
    // The handle's anchors are fractions of its parent, so pointer positions must be measured in
    // that same rectangle. The fill's parent, then the slider itself, stand in when there is no
    // handle.
    if (_handleRect && _handleRect->Parent()) return dynamic_cast<RectTransform*>(_handleRect->Parent());
    if (_fillRect && _fillRect->Parent()) return dynamic_cast<RectTransform*>(_fillRect->Parent());
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void Slider::FollowPointer(const Vector2& screenPoint) {
    RectTransform* area = ClickRect();
    if (!area) return;
    int axis = (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    bool reverse = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    Rect r = area->GetRect();
    Vector2 local = area->WorldToLocal(screenPoint) - _grabOffset;
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0.f) return;
    // The rectangle's start is subtracted because local coordinates begin at the pivot: in an area
    // from -100 to 100, a local x of 50 gives (50 + 100) / 200 = 0.75.
    float t = Mathf::Clamp01((local[axis] - (axis == 0 ? r.x : r.y)) / size);
    SetNormalizedValue(reverse ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Clears the offset of an earlier grab, which would otherwise shift a press beside the handle.
    _grabOffset = Vector2(0.f);
    RectTransform* area = ClickRect();
    if (_handleRect && area && _handleRect->ContainsWorldPoint(e.position)) {
        // Grabbed on the handle: keep the grab point under the finger.
        Vector2 handleCentre = area->WorldToLocal(Vector2(_handleRect->Position()));
        // A press 8 units right of the handle's position stores 8; FollowPointer subtracts it
        // again, so the value doesn't jump when the drag starts.
        _grabOffset = area->WorldToLocal(e.position) - handleCentre;
    } else {
        FollowPointer(e.position);
    }
}

void Slider::OnPointerUp(PointerEventData& e) { Selectable::OnPointerUp(e); }

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

} // namespace engine
