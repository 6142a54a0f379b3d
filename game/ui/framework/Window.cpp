/*
 * Runs a window's life: Show and Hide switch it, and Close hides it, waits until its object is off
 * and then destroys it. With an animator, the end of Show or Hide is stored as a callback that the
 * AnimationComplete animation event runs; without one it happens at once. Init must come first,
 * since it finds the animator.
 */
#include "game/ui/framework/Window.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Extensions.h"
#include "game/services/Sound.h"
#include "game/ui/framework/WindowAnimationSettings.h"
#include "game/ui/framework/WindowsController.h"

namespace game {

ENGINE_ABSTRACT_COMPONENT(Window, engine::Behaviour)
ENGINE_ANIMATION_EVENT(Window, AnimationComplete)

int Window::OpenTrigger() {
    static const int h = engine::Animator::StringToHash("OpenTrigger");
    return h;
}
int Window::CloseTrigger() {
    static const int h = engine::Animator::StringToHash("CloseTrigger");
    return h;
}
int Window::AnimationInteger() {
    static const int h = engine::Animator::StringToHash("Animation");
    return h;
}

std::string Window::ToString() const { return GetGameObject().Name() + " (" + GetType().Name() + ")"; }

void Window::Init() {
    _animator = GetGameObject().GetComponent<engine::Animator>();
    if (_animator) {
        _animationSettings = GetGameObject().GetComponent<WindowAnimationSettings>();
        // Show and Hide use the settings without a check, so a missing component is caught here.
        if (!_animationSettings)
            throw engine::Exception("Window with Animator must have WindowAnimationSettings component.");
    }
    OnInit();
}

void Window::Show() {
    if (IsVisible()) return;
    // The object goes on before the animator is triggered, as an inactive one plays nothing.
    SetVisible(true);
    if (_animator) {
        _animator->SetInteger(AnimationInteger(), static_cast<int>(_animationSettings->OpenAnimation()));
        _animator->SetTrigger(OpenTrigger());
        _animationCompleteCallback = [this] {
            OnShowed();
            OnShow.Invoke(this);
        };
    } else {
        OnShowed();
        OnShow.Invoke(this);
    }
}

void Window::Hide() {
    if (!IsVisible()) return;
    if (_animator) {
        _animator->SetInteger(AnimationInteger(), static_cast<int>(_animationSettings->CloseAnimation()));
        _animator->SetTrigger(CloseTrigger());
        // The window stays on screen during the closing animation but must take no more clicks.
        SetMouseInteraction(false);
        // Replaces a callback still waiting from Show, so hiding during the opening animation
        // means OnShow isn't raised for that opening.
        _animationCompleteCallback = [this] {
            OnHided();
            SetVisible(false);
            OnHide.Invoke(this);
        };
    } else {
        OnHided();
        SetVisible(false);
        OnHide.Invoke(this);
    }
}

void Window::AnimationComplete() {
    // Taken out and cleared before the call, because the callback may show or hide the window
    // again and store a new one.
    auto cb = std::move(_animationCompleteCallback);
    _animationCompleteCallback = nullptr;
    if (cb) cb();
}

void Window::Close() {
    if (_isClosed) return;
    Hide();
    // On the manager: this window's own object is about to be switched off.
    if (WindowsController* manager = WindowsController::Current()) manager->StartRoutine(CloseRoutine());
}

engine::Routine Window::CloseRoutine() {
    engine::Ref<Window> self(this);
    // A named awaiter: a capturing lambda made inside the co_await expression
    // is destroyed twice by this compiler.
    auto hidden = engine::WaitUntil([self] { return !self || !self->GetGameObject().ActiveSelf(); });
    co_await hidden;
    // The wait also ends when the window was destroyed meanwhile; nothing of it may be touched
    // then.
    if (!self) co_return;
    _isClosed = true;
    OnClose.Invoke(this);
    // Read again because the flag can be cleared during OnClose; the window is then kept.
    if (_isClosed) {
        OnAfterClose.Invoke(this);
        engine::World::Destroy(&GetGameObject());
    }
}

void Window::PlaySfx(const std::string& soundName) {
    // Without the effects list the request is dropped, so windows also work before Sound::Init.
    if (Sound::Manager()) Sound::Play(soundName);
}

bool Window::IsVisible() const {
    if (!IsAlive() || IsDestroyPending()) return false;
    return GetGameObject().ActiveInHierarchy();
}

void Window::SetVisible(bool value) {
    GetGameObject().SetActive(value);
    SetMouseInteraction(value);
}

void Window::SetMouseInteraction(bool state) {
    Extensions::GetOrCreate<engine::CanvasGroup>(GetGameObject())->SetBlocksRaycasts(state);
}

engine::Routine Window::CloseWithDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    Close();
}

} // namespace game
