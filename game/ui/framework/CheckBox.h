#pragma once
// A two-state switch with one picture per state.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

class CheckBox : public engine::Behaviour {
    ENGINE_TYPE(CheckBox)
public:
    static void Reflect(engine::Reflector& r);

    engine::Event<bool> OnChangeState;

    // Sets the state without raising OnChangeState.
    void SetState(bool isEnabled);
    void SetInteractable(bool isInteractable);
    bool IsChecked() const { return _isChecked; }
    bool IsInteractable() const { return _isInteractable; }

protected:
    void Start() override;

private:
    void UpdateView();
    void OnButtonClick();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _activeImage;
    engine::Ref<engine::Image> _inactiveImage;
    bool _isInteractable = true;
    bool _isChecked = true;
};

} // namespace game
