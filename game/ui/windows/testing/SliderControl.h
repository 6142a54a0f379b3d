#pragma once
// A slider that snaps between selectable states shown as icons along a line
// (at most three icons; one circle pair on the line per state). Pressing an
// icon picks its state; dragging the handle picks the state whose stretch of
// the slider it is on; let go, the handle glides back to the picked state.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Slider;
} // namespace engine

namespace game {

class SliderHandle;
class SliderItem;

class SliderControl : public engine::Behaviour {
    ENGINE_TYPE(SliderControl)
public:
    static void Reflect(engine::Reflector&) {}
    // Slider units per second of the handle's glide back.
    static constexpr float SLIDER_SPEED = 20.f;
    // What the slider is wider than the line: room for the handle at both ends.
    static constexpr float SLIDER_EXTRA_WIDTH = 217.f;
    static constexpr int MAX_ITEMS = 3;

    engine::Event<uint32_t> OnSelectedState;

    void SetControlStates(const std::vector<uint32_t>& states);
    int ItemsCount() const { return static_cast<int>(_itemsDictionary.size()); }
    int CirclesCount() const { return static_cast<int>(_circlesBackground.size()); }

    // The item index whose stretch of the slider holds `value` (-1: none):
    // item 0 covers [0, 0.5], item i [i - 0.5, i + 0.5], the last [i - 0.5, i];
    // the first match wins.
    static int IndexForValue(float value, int itemCount);

    engine::Slider* GetSlider() const { return _slider.Get(); }
    SliderHandle* Handle() const { return _handle.Get(); }
    SliderItem* ItemAt(int index) const;
    engine::RectTransform* BackgroundLine() const { return _backgroundLine.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine FitToCircles();
    void OnItemClick(SliderItem* item);
    void SetOnlyActiveItem(SliderItem* item);
    SliderItem* ActiveItem() const;
    int IndexOf(const SliderItem* item) const;
    uint32_t StateOf(const SliderItem* item) const;
    void ClearCircles(std::vector<engine::Ref<engine::RectTransform>>& circles);

    engine::Ref<engine::RectTransform> _circleBackgroundsParent, _circleForegroundsParent;
    engine::Ref<engine::RectTransform> _circleBackgroundTemplate, _circleForegroundTemplate;
    std::vector<engine::Ref<engine::RectTransform>> _circlesForeground, _circlesBackground;
    engine::Ref<engine::RectTransform> _backgroundLine;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<SliderHandle> _handle;
    // In insertion order: one item per state.
    std::vector<std::pair<uint32_t, engine::Ref<SliderItem>>> _itemsDictionary;
    engine::RoutineHandle _fitting;
};

} // namespace game
