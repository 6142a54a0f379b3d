/*
 * Builds a row of selectable items from a list of states and keeps a slider handle in step with
 * the chosen one. SetControlStates replaces items and circles, then starts a routine that sizes
 * the line and slider once layout has placed the circles. A choice comes from an item click or
 * from dragging the handle, and both raise OnSelectedState before the item is made active. Slider
 * values are item indices, so item 2 sits at value 2. The active item is not stored here but read
 * back from the items themselves.
 */
#include "game/ui/windows/testing/SliderControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/ui/framework/SliderHandle.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/testing/SliderItem.h"

namespace game {

ENGINE_COMPONENT(SliderControl, engine::Behaviour)

namespace {
// Gives null both when the path is not found and when the object there lacks the component, so
// callers need a single test.
template <class T> T* At(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

// Switched off at once so this frame's layout no longer counts it; gone at
// the end of the frame.
void Remove(engine::GameObject& go) {
    go.SetActive(false);
    engine::World::Destroy(&go);
}
} // namespace

void SliderControl::Awake() {
    engine::Transform& t = GetTransform();
    _circleBackgroundsParent = At<engine::RectTransform>(t, "ItemsPanel/Background/CircleBackgrounds");
    _circleForegroundsParent = At<engine::RectTransform>(t, "ItemsPanel/Background/CircleForegrounds");
    if (_circleBackgroundsParent) _circleBackgroundTemplate = At<engine::RectTransform>(*_circleBackgroundsParent, "CircleTemplate");
    if (_circleForegroundsParent) _circleForegroundTemplate = At<engine::RectTransform>(*_circleForegroundsParent, "CircleTemplate");
    _backgroundLine = At<engine::RectTransform>(t, "ItemsPanel/Background/Line");
    if (WindowsController* windows = WindowsController::Current()) _canvas = windows->Canvas();
    if (engine::Transform* item = t.Find("ItemsPanel/Items/ItemTemplate")) _itemTemplate = &item->GetGameObject();
    _slider = At<engine::Slider>(t, "Slider");
    _handle = At<SliderHandle>(t, "Slider/Handle Slide Area/Handle");
    // The circle templates serve only as sources for copies, so they are kept out of view and each
    // copy is switched on after it is made.
    if (_circleBackgroundTemplate) _circleBackgroundTemplate->GetGameObject().SetActive(false);
    if (_circleForegroundTemplate) _circleForegroundTemplate->GetGameObject().SetActive(false);
}

void SliderControl::Start() {
    if (_handle) _handle->SetShowState(false);
}

void SliderControl::ClearCircles(std::vector<engine::Ref<engine::RectTransform>>& circles) {
    for (auto& c : circles)
        if (c) Remove(c->GetGameObject());
    circles.clear();
}

// Can be called again at any time after Awake: the old items and circles are dropped first, so
// nothing carries over, including the active choice.
void SliderControl::SetControlStates(const std::vector<uint32_t>& states) {
    for (auto& [state, item] : _itemsDictionary)
        if (item) Remove(item->GetGameObject());
    _itemsDictionary.clear();
    ClearCircles(_circlesBackground);
    ClearCircles(_circlesForeground);

    if (_itemTemplate) {
        engine::Transform* parent = _itemTemplate->GetTransform().Parent();
        // The limit counts the positions read, not the items made: states 5, 5, 6, 7 are read up
        // to the 6 and give items for 5 and 6.
        for (size_t i = 0; i < states.size() && i < static_cast<size_t>(MAX_ITEMS); ++i) {
            // One item per state: a repeated state keeps its first item.
            bool known = false;
            for (auto& entry : _itemsDictionary) known = known || entry.first == states[i];
            if (known) continue;
            engine::GameObject* copy = engine::Instantiate(*_itemTemplate, parent);
            copy->SetActive(true);
            _itemsDictionary.emplace_back(states[i], engine::Ref<SliderItem>(copy->AddComponent<SliderItem>()));
        }
    }
    // Circles follow the full list, without the item limit or the check for repeats. A missing
    // template or parent yields none of that kind.
    auto makeCircles = [&](engine::RectTransform* tpl, engine::RectTransform* parent, auto& out) {
        if (!tpl || !parent) return;
        for (size_t i = 0; i < states.size(); ++i) {
            engine::GameObject* copy = engine::Instantiate(tpl->GetGameObject(), parent);
            copy->SetActive(true);
            out.emplace_back(copy->GetComponent<engine::RectTransform>());
        }
    };
    makeCircles(_circleBackgroundTemplate.Get(), _circleBackgroundsParent.Get(), _circlesBackground);
    makeCircles(_circleForegroundTemplate.Get(), _circleForegroundsParent.Get(), _circlesForeground);

    // An earlier fit may still be waiting for its frame; stopping it leaves one routine at work on
    // the new circles. The new one starts only while the object is active in the hierarchy.
    if (_fitting) StopRoutine(_fitting);
    if (GetGameObject().ActiveInHierarchy()) _fitting = StartRoutine(FitToCircles());

    // Every item here was made in this call, so each gets the handler once.
    for (auto& [state, item] : _itemsDictionary) item->OnClick.Add(this, &SliderControl::OnItemClick);
    // Switched off only after copying; later calls copy the inactive template, which is why each
    // copy is activated explicitly.
    if (_itemTemplate) _itemTemplate->SetActive(false);
}

engine::Routine SliderControl::FitToCircles() {
    // The circles are placed by the layout; a control filled between
    // frames has not been laid out yet when this resumes.
    co_await engine::NextFrame();
    engine::Canvas::ForceUpdateCanvases();
    float distance = 0.f;
    // Circles share one parent, so their local positions can be compared. With x at -200, 0 and
    // 200 the line becomes 400 wide and the slider 617. A single circle gives 0.
    if (!_circlesBackground.empty() && _circlesBackground.front() && _circlesBackground.back())
        distance = std::fabs(_circlesBackground.back()->LocalPosition().x - _circlesBackground.front()->LocalPosition().x);
    if (_backgroundLine) _backgroundLine->SetSizeWithCurrentAnchors(0, distance);
    co_await engine::NextFrame();
    if (_slider) {
        if (auto* rt = _slider->GetGameObject().GetComponent<engine::RectTransform>())
            rt->SetSizeWithCurrentAnchors(0, distance + SLIDER_EXTRA_WIDTH);
        // One unit per step between circles: three circles give a range of 0 to 2.
        _slider->SetMaxValue(_circlesBackground.empty() ? 0.f : static_cast<float>(_circlesBackground.size() - 1));
    }
}

// With three items, 0.5 lies on a shared edge and gives 0, 1.2 gives 1, 1.8 gives 2, and 2.1 gives
// -1. With no items the result is -1, which ItemAt turns into null.
int SliderControl::IndexForValue(float value, int itemCount) {
    for (int i = 0; i < itemCount; ++i) {
        float lo = i == 0 ? 0.f : static_cast<float>(i) - 0.5f;
        float hi = i == 0 ? 0.5f : i == itemCount - 1 ? static_cast<float>(i) : static_cast<float>(i) + 0.5f;
        if (value >= lo && value <= hi) return i;
    }
    return -1;
}

SliderItem* SliderControl::ItemAt(int index) const {
    if (index < 0 || index >= ItemsCount()) return nullptr;
    return _itemsDictionary[static_cast<size_t>(index)].second.Get();
}

SliderItem* SliderControl::ActiveItem() const {
    for (auto& [state, item] : _itemsDictionary)
        if (item && item->IsActive()) return item.Get();
    return nullptr;
}

int SliderControl::IndexOf(const SliderItem* item) const {
    for (size_t i = 0; i < _itemsDictionary.size(); ++i)
        if (_itemsDictionary[i].second.Get() == item) return static_cast<int>(i);
    return -1;
}

// The 0 for an unknown item cannot be told from a real state 0, so pass only items held in the
// dictionary.
uint32_t SliderControl::StateOf(const SliderItem* item) const {
    for (auto& [state, it] : _itemsDictionary)
        if (it.Get() == item) return state;
    return 0;
}

void SliderControl::Update() {
    if (!_handle || !_slider) return;
    SliderItem* active = ActiveItem();
    // The handle has a place on the slider only once some item is active, so it stays hidden until
    // the first choice.
    _handle->SetShowState(active != nullptr);
    if (!_handle->IsShowing()) return;
    if (_handle->HandleIsPressed) {
        // The finger drags the handle: the stretch it is on picks the state.
        SliderItem* under = ItemAt(IndexForValue(_slider->Value(), ItemsCount()));
        // Comparing with the active item raises the event once on entering a stretch, not on every
        // frame of the drag.
        if (under && under != active) {
            OnSelectedState.Invoke(StateOf(under));
            SetOnlyActiveItem(under);
        }
    } else {
        float target = static_cast<float>(IndexOf(active));
        // At 60 frames a second a step is about 0.33 units, so a glide from 0 to 2 takes about a
        // tenth of a second. MoveTowards stops at the target instead of passing it.
        _slider->SetValue(engine::Mathf::MoveTowards(_slider->Value(), target, SLIDER_SPEED * engine::Time::DeltaTime()));
    }
}

void SliderControl::OnItemClick(SliderItem* item) {
    // Raised even when the item is already active; SetOnlyActiveItem then returns without changing
    // anything.
    OnSelectedState.Invoke(StateOf(item));
    SetOnlyActiveItem(item);
}

void SliderControl::SetOnlyActiveItem(SliderItem* item) {
    if (!item || item->IsActive()) return;
    // Has to be read before the loop below, which makes an item active.
    bool noneWasActive = ActiveItem() == nullptr;
    for (auto& [state, it] : _itemsDictionary)
        if (it) it->SetActiveState(it.Get() == item);
    if (_handle) _handle->SetHandleSprite(item->ActiveSprite());
    // The first choice puts the slider straight on its item. Later choices leave the value alone,
    // and Update glides it there.
    if (noneWasActive && _slider) _slider->SetValue(static_cast<float>(IndexOf(item)));
}

} // namespace game
