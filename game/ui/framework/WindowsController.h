/*
 * Finds or makes a window by its C++ type, shows it now or later, and lets routines wait for it to
 * appear or close. Requests go through GetOrCreateWindow, which copies a template on first use;
 * the window's OnShow event then puts it into _visibleWindows. Deferred requests sit in
 * _windowQueue, and each finished close lets at most one of them run. Routines that wait for a
 * window poll the registry, and those that wait for a close listen to OnAfterClose.
 */
#pragma once
// Owns every screen: makes each window on first request from the templates
// under "UI/Windows", keeps one live window per type, stacks the visible ones
// by ZOrder (descending; the topmost, lowest ZOrder, last), places the
// dimming background under the topmost window when it asks for one, and
// holds show requests until the screen is free.
#include <functional>
#include <list>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "game/core/Assets.h"
#include "game/core/Log.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

namespace game {

class BackgroundController;
class ClickHandlerMediator;

class WindowsController : public engine::Behaviour {
    ENGINE_TYPE(WindowsController)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr const char* WINDOWS_FOLDER = "UI/Windows";

    // The live manager (the one in "Main/Windows").
    static WindowsController* Current() { return _current.Get(); }

    void Init();
    engine::Canvas* Canvas() const;
    const std::vector<Window*>& GetVisibleStack() const { return _visibleWindows; }

    template <class T> T* GetOrCreateWindow();
    // Looks up the registry without making anything: a hidden window is found too, and null means
    // it was not made yet or is already closed.
    template <class T> T* GetWindow() const;
    template <class T> T* ShowWindow() {
        T* w = GetOrCreateWindow<T>();
        if (w) w->Show();
        return w;
    }
    template <class T, class... A> T* ShowWindow(A... args) {
        T* w = GetOrCreateWindow<T>();
        if (w) w->Show(args...);
        return w;
    }
    template <class T> void CloseWindow() {
        if (T* w = GetWindow<T>()) w->Close();
    }
    // True only for a visible window whose class is exactly T; derived classes do not count.
    template <class T> bool IsWindowVisible() const {
        for (Window* w : _visibleWindows)
            if (typeid(*w) == typeid(T)) return true;
        return false;
    }
    bool HasAnyVisible() const { return !_visibleWindows.empty(); }
    // Looks at the visible stack alone; windows still hiding and queued requests do not make it
    // false.
    bool EtherIsFree() const { return _visibleWindows.empty(); }
    bool ThereIsNoHidingWindows() const { return _hidingWindows.empty(); }
    bool HasAnyOf(const std::vector<std::type_index>& types) const;
    // Null when nothing is visible.
    const std::string* GetTopmostWindowName() const;
    void HideVisibleStack();
    void CloseVisibleStack();

    template <class T> void ShowAfter();
    template <class T> void ShowAfter(std::function<void(T*)> action);
    template <class T, class... A> void ShowAfter(A... args);
    template <class T, class A1, class A2> void ShowAfterWithClose(A1 a1, A2 a2, std::function<void(Window*)> on_close);

    template <class T> engine::Routine ShowWithDelay(float delay);
    template <class T> engine::Routine WaitForWindow();
    template <class T> engine::Routine WaitForWindowForTime(float time_seconds);
    template <class T> engine::Routine WaitForWindowClose();
    template <class T> engine::Routine CloseWindowAndWait();
    template <class T> engine::Routine WaitForWindowThenWaitForClose();
    template <class T> engine::Routine WaitForWindowForTimeThenWaitForClose(float time_seconds);

    // Returns a copy and leaves the map unchanged, where operator[] would insert a missing key.
    template <class M, class K, class V> static V GetOr(const M& map, const K& key, const V& default_value) {
        auto it = map.find(key);
        return it == map.end() ? default_value : it->second;
    }

    std::string ReportWindowStack() const;
    size_t QueuedRequests() const { return _windowQueue.size(); }

protected:
    void Awake() override;

private:
    template <class T> T* CreateWindow();
    void Subscribe(Window* w);
    void GetAvailableWindows();
    void SetCanvasSettings();
    void TryCloseActiveWindow();
    void SortWindows();
    void OnWindowShow(Window* wnd);
    void OnWindowHide(Window* wnd);
    void OnWindowClose(Window* wnd);
    void OnAfterWindowClose(Window* wnd);
    // The last element is the topmost only because SortWindows runs after each insertion.
    Window* GetTopmostWindow() const { return _visibleWindows.empty() ? nullptr : _visibleWindows.back(); }
    void UpdateBackground(Window* wnd);
    void PushBackgroundUnder(Window* wnd);
    void StretchBackground();
    void AdoptWindow(Window* w, const std::string& name);
    void LogFailedToCreate(const std::string& typeName);

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _windowContainer;
    engine::Ref<engine::RectTransform> _background;
    engine::Ref<BackgroundController> _backgroundController;
    engine::Ref<ClickHandlerMediator> _backgroundClicker;
    // Bottom to top, without owning the windows; OnWindowHide and OnWindowClose must remove a
    // pointer before its window is destroyed.
    std::vector<Window*> _visibleWindows;
    // Keyed by the type that was asked for. CreateWindow adds an entry and OnWindowClose removes
    // it, so hidden windows stay registered and are reused.
    std::unordered_map<std::type_index, engine::Ref<Window>> _windows;
    std::vector<Window*> _hidingWindows;
    std::list<std::function<void()>> _windowQueue;
    // Templates to copy from, filled by GetAvailableWindows; they are not put on the screen
    // themselves.
    std::vector<Window*> _availableWindows;
    static inline engine::Ref<WindowsController> _current;
};

template <class T> T* WindowsController::GetWindow() const {
    auto it = _windows.find(std::type_index(typeid(T)));
    if (it == _windows.end()) return nullptr;
    return dynamic_cast<T*>(it->second.Get());
}

template <class T> T* WindowsController::CreateWindow() {
    T* tpl = nullptr;
    // The first template that is a T, or derived from it, is taken, so load order decides when
    // several fit.
    for (Window* w : _availableWindows)
        if (auto* t = dynamic_cast<T*>(w)) {
            tpl = t;
            break;
        }
    T* copy = Assets::Create<T>(tpl);
    // Registered before Init, so code run by the window's Init can already find it through
    // GetWindow.
    _windows[std::type_index(typeid(T))] = engine::Ref<Window>(copy);
    AdoptWindow(copy, T::StaticType().Name());
    copy->Init();
    return copy;
}

template <class T> T* WindowsController::GetOrCreateWindow() {
    Window* w = nullptr;
    auto it = _windows.find(std::type_index(typeid(T)));
    bool registered = it != _windows.end();
    if (registered) {
        w = it->second.Get();
    } else {
        w = CreateWindow<T>();
        // Subscribed once, when the window is made, so showing it again does not add the handlers
        // twice. It then stays inactive until its first Show.
        Subscribe(w);
        w->GetGameObject().SetActive(false);
    }
    // A registered window that is no longer alive leads to an error in the log and null, not to a
    // new copy, so callers have to check the result.
    if (!w || !w->IsAlive()) {
        LogFailedToCreate(T::StaticType().Name());
        return nullptr;
    }
    return dynamic_cast<T*>(w);
}

template <class T> void WindowsController::ShowAfter() {
    if (_visibleWindows.empty()) ShowWindow<T>();
    else _windowQueue.push_back([this] { ShowWindow<T>(); });
}

template <class T> void WindowsController::ShowAfter(std::function<void(T*)> action) {
    // Queued even when nothing is visible. Pass a real std::function<void(T*)>: a bare lambda
    // would select the variadic overload instead.
    _windowQueue.push_back([this, action] {
        engine::PlatformLog::Write(engine::LogLevel::Error, "ShowAfter invoke");
        T* w = GetOrCreateWindow<T>();
        if (!w) return;
        // Runs before Show, so the window can be prepared before it appears.
        if (action) action(w);
        // The cast reaches the Show without arguments, which a ParameterWindow hides behind its
        // own; OnShow(args) is therefore not called on this path.
        static_cast<Window*>(w)->Show();
    });
}

template <class T, class... A> void WindowsController::ShowAfter(A... args) {
    // The arguments are copied into the request and may be held for long, so anything they point
    // to must live until it runs.
    if (_visibleWindows.empty()) ShowWindow<T>(args...);
    else _windowQueue.push_back([this, args...] { ShowWindow<T>(args...); });
}

template <class T, class A1, class A2>
void WindowsController::ShowAfterWithClose(A1 a1, A2 a2, std::function<void(Window*)> on_close) {
    auto request = [this, a1, a2, on_close] {
        T* w = ShowWindow<T>(a1, a2);
        // Added once the window is shown, so on_close is called with it when its close has ended;
        // an empty function is skipped.
        if (w && on_close) static_cast<Window*>(w)->OnAfterClose.Add(on_close);
    };
    if (_visibleWindows.empty()) request();
    else _windowQueue.push_back(request);
}

template <class T> engine::Routine WindowsController::ShowWithDelay(float delay) {
    // The window is made before the delay, so GetWindow finds it during the wait. It may be closed
    // in that time, which is why it is tested again before Show.
    engine::Ref<T> w(GetOrCreateWindow<T>());
    co_await engine::WaitForSeconds(delay);
    if (w) w->Show();
}

template <class T> engine::Routine WindowsController::WaitForWindow() {
    while (!GetWindow<T>()) co_await engine::NextFrame();
}

template <class T> engine::Routine WindowsController::WaitForWindowForTime(float time_seconds) {
    float elapsed = 0.f;
    // Ends when the window exists, visible or not, or when time is up, without telling which. With
    // a limit of 1 s and frames of 0.4 s it waits three frames, to 1.2 s; a limit of 0 does not
    // wait at all.
    while (elapsed < time_seconds && !GetWindow<T>()) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
}

template <class T> engine::Routine WindowsController::WaitForWindowClose() {
    T* w = GetWindow<T>();
    if (!w) co_return;
    // Shared between the routine and the handler, so the handler still has a valid flag to set if
    // the routine was stopped before the window closed.
    auto closed = std::make_shared<bool>(false);
    static_cast<Window*>(w)->OnAfterClose.Add([closed](Window*) { *closed = true; });
    // A named awaiter: a capturing lambda made inside the co_await expression
    // is destroyed twice by this compiler.
    auto wait = engine::WaitUntil([closed] { return *closed; });
    co_await wait;
}

template <class T> engine::Routine WindowsController::CloseWindowAndWait() {
    T* w = GetWindow<T>();
    if (!w) co_return;
    w->Close();
    co_await WaitForWindowClose<T>();
}

template <class T> engine::Routine WindowsController::WaitForWindowThenWaitForClose() {
    co_await WaitForWindow<T>();
    co_await WaitForWindowClose<T>();
}

template <class T> engine::Routine WindowsController::WaitForWindowForTimeThenWaitForClose(float time_seconds) {
    co_await WaitForWindowForTime<T>(time_seconds);
    // If the time ran out with no window, this finds none and ends at once.
    co_await WaitForWindowClose<T>();
}

} // namespace game
