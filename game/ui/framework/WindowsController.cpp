/*
 * Keeps the visible stack, the registry of live windows and the dimming background in step with
 * the events that windows raise. Showing adds a window to _visibleWindows and sorts it; hiding
 * takes it out; closing also frees its type in _windows. Show and hide then place the background
 * according to the topmost window, while the end of a close starts the next queued request if the
 * stack is empty. Init has to run before the first window is made, because it loads the templates
 * that windows are copied from.
 */
#include "game/ui/framework/WindowsController.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/BackgroundController.h"
#include "game/ui/framework/ClickHandlerMediator.h"

namespace game {

ENGINE_COMPONENT(WindowsController, engine::Behaviour)

void WindowsController::Reflect(engine::Reflector& r) {
    r.Field("_canvas", &WindowsController::_canvas)
        .Field("_windowContainer", &WindowsController::_windowContainer)
        .Field("_background", &WindowsController::_background)
        .Field("_backgroundController", &WindowsController::_backgroundController)
        .Field("_backgroundClicker", &WindowsController::_backgroundClicker);
}

void WindowsController::Awake() { _current = engine::Ref<WindowsController>(this); }

engine::Canvas* WindowsController::Canvas() const { return _canvas.Get(); }

// Meant to run once: a second call would append the templates to _availableWindows again and add
// the click handler a second time. The background parts are optional and are skipped when not set.
void WindowsController::Init() {
    GetAvailableWindows();
    SetCanvasSettings();
    if (_backgroundClicker) _backgroundClicker->OnClick.Add(this, &WindowsController::TryCloseActiveWindow);
    if (_backgroundController) _backgroundController->Init();
}

void WindowsController::GetAvailableWindows() {
    for (Window* w : engine::Resources::LoadAll<Window>(WINDOWS_FOLDER)) _availableWindows.push_back(w);
}

void WindowsController::SetCanvasSettings() {
    if (!_canvas) return;
    _canvas->SetPlaneDistance(1.f);
    _canvas->SetSortingOrder(10);
}

void WindowsController::AdoptWindow(Window* w, const std::string& name) {
    if (_windowContainer) w->GetTransform().SetParent(&_windowContainer->GetTransform(), false);
    w->GetGameObject().SetName(name);
}

void WindowsController::LogFailedToCreate(const std::string& typeName) {
    Log::Error("Failed to create window TYPE={" + typeName + "}");
}

void WindowsController::Subscribe(Window* w) {
    w->OnShow.Add(this, &WindowsController::OnWindowShow);
    w->OnHide.Add(this, &WindowsController::OnWindowHide);
    w->OnClose.Add(this, &WindowsController::OnWindowClose);
    w->OnAfterClose.Add(this, &WindowsController::OnAfterWindowClose);
}

bool WindowsController::HasAnyOf(const std::vector<std::type_index>& types) const {
    // Compares the exact class of each window, so naming a base class does not match windows
    // derived from it.
    for (Window* w : _visibleWindows)
        if (std::find(types.begin(), types.end(), std::type_index(typeid(*w))) != types.end()) return true;
    return false;
}

const std::string* WindowsController::GetTopmostWindowName() const {
    Window* top = GetTopmostWindow();
    // The pointer leads into the window's own game object, so use or copy the name before that
    // window can be closed or renamed.
    return top ? &top->GetGameObject().Name() : nullptr;
}

void WindowsController::HideVisibleStack() {
    // The loop runs over a copy because OnWindowHide erases from _visibleWindows, which would
    // invalidate the iterators.
    auto copy = _visibleWindows;
    for (Window* w : copy) w->Hide();
}

// Through the normal close bookkeeping: a closed window is destroyed, so one
// left in the visible stack or the registry would be a dangling entry.
void WindowsController::CloseVisibleStack() {
    auto copy = _visibleWindows;
    for (Window* w : copy) w->Close();
}

void WindowsController::SortWindows() {
    // Stable, so windows with equal ZOrder keep their order and a newly shown one, pushed last,
    // ends up above its equals. ZOrders 0, -4, 0 become 0, 0, -4.
    std::stable_sort(_visibleWindows.begin(), _visibleWindows.end(),
                     [](Window* a, Window* b) { return a->ZOrder() > b->ZOrder(); });
    // Indices start at 1, which leaves 0 for the background.
    for (size_t i = 0; i < _visibleWindows.size(); ++i) _visibleWindows[i]->GetTransform().SetSiblingIndex(static_cast<int>(i) + 1);
}

void WindowsController::OnWindowShow(Window* wnd) {
    if (std::find(_visibleWindows.begin(), _visibleWindows.end(), wnd) == _visibleWindows.end()) _visibleWindows.push_back(wnd);
    SortWindows();
    Log::Debug(engine::Format("window show ID={0}, sibling_index={1}", wnd->ToString(), wnd->GetTransform().GetSiblingIndex()));
    UpdateBackground(GetTopmostWindow());
}

void WindowsController::OnWindowHide(Window* wnd) {
    std::erase(_visibleWindows, wnd);
    // The window counts as hiding until it is shown again or has finished closing; either event
    // runs drop, which takes the pointer out before it can outlive the window.
    _hidingWindows.push_back(wnd);
    auto drop = [this, wnd](Window*) { std::erase(_hidingWindows, wnd); };
    wnd->OnShow.Add(drop);
    wnd->OnAfterClose.Add(drop);
    Log::Debug(engine::Format("window hide ID={0}, window_stack= {1}", wnd->ToString(), ReportWindowStack()));
    UpdateBackground(GetTopmostWindow());
}

void WindowsController::OnWindowClose(Window* wnd) {
    // Frees the type, so the next request for it makes a new window while this one may still be
    // playing its close animation.
    _windows.erase(std::type_index(typeid(*wnd)));
    std::erase(_visibleWindows, wnd);
}

void WindowsController::OnAfterWindowClose(Window*) {
    if (!_windowQueue.empty() && _visibleWindows.empty()) {
        // The request is moved out and popped before it runs, since it may itself change the
        // queue. Only one runs here; the next waits for another close that leaves the stack empty.
        auto request = std::move(_windowQueue.front());
        _windowQueue.pop_front();
        request();
    }
}

std::string WindowsController::ReportWindowStack() const {
    if (_visibleWindows.empty()) return "EMPTY";
    std::string out;
    for (size_t i = 0; i < _visibleWindows.size(); ++i) {
        if (i) out += ", ";
        out += _visibleWindows[i]->ToString();
    }
    return out;
}

void WindowsController::UpdateBackground(Window* wnd) {
    // With the stack empty but requests waiting, the background stays as it is, so it does not
    // blink off between two queued windows.
    if (!wnd && !_windowQueue.empty()) return;
    if (!wnd || !wnd->NeedShowBackground()) {
        if (_backgroundController) _backgroundController->Hide();
        return;
    }
    PushBackgroundUnder(wnd);
    StretchBackground();
    if (_backgroundController) _backgroundController->Show();
}

void WindowsController::PushBackgroundUnder(Window* wnd) {
    if (!_background) return;
    // Going to 0 first makes the index read on the next line independent of where the background
    // stood before. A topmost window at index 2 then puts the background at 1, directly beneath
    // it.
    _background->SetSiblingIndex(0);
    _background->SetSiblingIndex(std::max(0, wnd->GetTransform().GetSiblingIndex() - 1));
    _background->SetAnchoredPosition3D(engine::Vec3::forward * static_cast<float>(wnd->ZOrder()));
}

void WindowsController::StretchBackground() {
    if (!_background) return;
    // Reaches 100 units past the anchors on every side.
    _background->SetOffsetMin({-100.f, -100.f});
    _background->SetOffsetMax({100.f, 100.f});
}

void WindowsController::TryCloseActiveWindow() {
    Window* top = GetTopmostWindow();
    if (top && top->CanBeClosedByBackground() && top->NeedShowBackground()) top->Close();
}

} // namespace game
