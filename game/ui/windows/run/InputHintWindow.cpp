/*
 * Fades the steering hint in and out with the player's touches until it locks. OnShow subscribes
 * to the touch state twice: one subscription drives the fade, the other looks for a held touch.
 * Update watches for sideways movement as a second way to lock. Both set _lockState, which
 * UpdateVisible reads, and the next OnShow clears it.
 */
#include "game/ui/windows/run/InputHintWindow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/track/PlayerInput.h"

namespace game {

ENGINE_COMPONENT(InputHintWindow, game::Window)

void InputHintWindow::Reflect(engine::Reflector& r) { r.Field("_root", &InputHintWindow::_root); }

void InputHintWindow::Awake() {
    if (_root) _view = _root->GetComponentsInChildren<engine::Graphic>(true);
}

void InputHintWindow::OnShow(PlayerInput* input) {
    _lockState = false;
    _observables.Dispose();
    // A new container replaces the disposed one, so this showing's subscriptions start in a fresh
    // one.
    _observables = engine::CompositeSubscription();
    _input = engine::Ref<PlayerInput>(input);
    if (!input) return;
    _offsetAtShow = input->OffsetInput();
    engine::Ref<InputHintWindow> self(this);
    _observables.Add(input->HasInput.Subscribe([self](const bool& touching) {
        if (self) self->UpdateVisible(touching);
    }));
    // Changes grouped into runs with 0.4 s of quiet between them: a run that is
    // a single "touching" (a touch held, not released) locks the hint.
    auto changes = input->HasInput.AsObservable();
    // A touch held for 0.4 s gives the run {true} and locks. A tap released after 0.1 s gives
    // {true, false} and does not; nor does a lone release, {false}.
    _lockStateObservable = changes.Buffer(changes.Throttle(LOCK_QUIET_SECONDS))
                               .Where([](const std::vector<bool>& run) { return run.size() == 1 && run[0]; })
                               .Take(1)
                               .Subscribe([self](const std::vector<bool>&) {
                                   // Only the flag is set here: the touch itself has asked for the
                                   // fade-out, and the flag keeps the hint hidden after release.
                                   if (self) self->_lockState = true;
                               });
    _observables.Add(_lockStateObservable);
}

void InputHintWindow::UpdateVisible(bool input) {
    const float target = input ? 0.f : (_lockState ? 0.f : 1.f);
    for (engine::Graphic* g : _view) engine::Tweens::Fade(*g, target, FADE_TIME).SetEase(engine::Ease::OutCubic);
}

void InputHintWindow::Update() {
    PlayerInput* input = _input.Get();
    if (_lockState || !input) return;
    // Movement counts from the offset at showing, in either direction: from 0.30, a move to 0.35
    // is ignored and one to 0.40 locks.
    if (std::abs(input->OffsetInput() - _offsetAtShow) < STEERED_OFFSET) return;
    _lockState = true;
    UpdateVisible(input->HasInput.Value());
}

void InputHintWindow::OnHided() {
    _observables.Dispose();
    _input = {};
}

} // namespace game
