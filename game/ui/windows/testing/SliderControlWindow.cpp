/*
 * Passes a list of states to a slider control and relays its choices through the window's own
 * event. The relay is connected on showing and removed on hiding.
 */
#include "game/ui/windows/testing/SliderControlWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "game/ui/windows/testing/SliderControl.h"

namespace game {

ENGINE_COMPONENT(SliderControlWindow, game::Window)

void SliderControlWindow::Reflect(engine::Reflector& r) {
    r.Field("_closeButton", &SliderControlWindow::_closeButton);
}

void SliderControlWindow::OnInit() {
    if (engine::Transform* t = GetTransform().Find(CONTROL_PATH)) _control = t->GetGameObject().GetComponent<SliderControl>();
    if (_closeButton) _closeButton->OnClick.Add([this] { Close(); });
}

void SliderControlWindow::OnShow(std::vector<uint32_t> states) {
    // Listeners from an earlier showing are dropped, so a caller has to subscribe after this has
    // run.
    OnButtonClick.Clear();
    if (!_control) return;
    _control->SetControlStates(states);
    // Removing first keeps a second showing without a hide between from relaying each choice
    // twice.
    _control->OnSelectedState.Remove(this, &SliderControlWindow::OnSelectedState);
    _control->OnSelectedState.Add(this, &SliderControlWindow::OnSelectedState);
}

void SliderControlWindow::OnHided() {
    if (_control) _control->OnSelectedState.Remove(this, &SliderControlWindow::OnSelectedState);
}

} // namespace game
