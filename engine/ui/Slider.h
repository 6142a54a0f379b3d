#pragma once
// A value between a minimum and a maximum, shown by a fill (stretched from
// the start of its parent area to the value) and a handle (placed at the
// value in its parent area). A press on the slider jumps the value to the
// pointer, unless the press is on the handle, which is then dragged from
// where it was grabbed. With wholeNumbers the value snaps to integers.
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
template <> struct EnumNames<SliderDirection> {
    static std::optional<SliderDirection> Parse(const std::string& s);
};

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
    ENGINE_TYPE(Slider)

public:
    static void Reflect(Reflector& r);
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d) { _direction = d; }
    RectTransform* FillRect() const { return _fillRect.Get(); }
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void OnAfterLoad() override;

protected:
    void OnEnable() override;

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    // Moves the value to follow the pointer (screen point), keeping the grab offset.
    void FollowPointer(const Vector2& screenPoint);
    RectTransform* ClickRect() const;

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _minValue = 0.f;
    float _maxValue = 1.f;
    bool _wholeNumbers = false;
    float _value = 0.f;
    Vector2 _grabOffset{0.f};
};

} // namespace engine
