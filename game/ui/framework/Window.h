#pragma once
// The base of every screen. A window is made hidden, shown (with an optional
// open animation), hidden (with an optional close animation), closed and
// destroyed; it raises one event at the end of each step. The window manager
// orders visible windows by ZOrder (lower is nearer the top).
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace game {

class WindowAnimationSettings;

class Window : public engine::Behaviour {
    ENGINE_TYPE(Window)
public:
    static void Reflect(engine::Reflector&) {}

    engine::Event<Window*> OnClose;
    engine::Event<Window*> OnHide;
    engine::Event<Window*> OnAfterClose;
    engine::Event<Window*> OnShow;

    // Called once by the manager right after the window is made.
    void Init();
    void Show();
    void Hide();
    void Close();
    bool IsVisible() const;
    void SetMouseInteraction(bool state);
    engine::Routine CloseWithDelay(float delay);
    // Called by the open and close animations when they end.
    void AnimationComplete();
    bool IsClosed() const { return _isClosed; }

    virtual bool NeedShowBackground() const { return false; }
    virtual int ZOrder() const { return 0; }
    virtual bool CanBeClosedByBackground() const { return false; }
    // What the back button (Escape, a phone's back key) does to this window
    // when it is the topmost visible one: most windows close; screens the
    // run or the main view stand on (presenters, counters, the main window)
    // pass it to the window below; cards whose only way on is their own
    // control keep it.
    enum class BackResponse { Close, Pass, Keep };
    virtual BackResponse OnBack() const { return BackResponse::Close; }

    // "Name (TypeName)".
    std::string ToString() const;

    static int OpenTrigger();
    static int CloseTrigger();
    static int AnimationInteger();

protected:
    virtual void OnInit() {}
    virtual void OnShowed() {}
    virtual void OnHided() {}
    virtual std::string WindowOpenSfx() const { return "window_open"; }
    virtual std::string WindowCloseSfx() const { return "window_close"; }
    // Plays one of the window sounds; quiet while the sound service is not up.
    static void PlaySfx(const std::string& soundName);

private:
    void SetVisible(bool value);
    engine::Routine CloseRoutine();

    bool _isClosed = false;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<WindowAnimationSettings> _animationSettings;
    std::function<void()> _animationCompleteCallback;
};

// A window shown without arguments.
class ParameterlessWindow : public Window {
public:
    void Show() { Window::Show(); }
};

// Windows shown with arguments: OnShow(args) runs right after Show(), also
// when the window was already visible, before its open animation has ended.
template <class... A>
class ParameterWindow : public Window {
public:
    void Show(A... args) {
        Window::Show();
        OnShow(args...);
    }

protected:
    virtual void OnShow(A... args) = 0;
};

} // namespace game
