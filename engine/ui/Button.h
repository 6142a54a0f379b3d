#pragma once
// A pressable control. OnPress is raised when the pointer goes down on it
// (the play control starts a run on the press itself), OnRelease when it is
// lifted, OnClick after a press and release on the button; none of them while
// it is not interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Button)

public:
    static void Reflect(Reflector&) {}
    Event<> OnClick;
    Event<> OnPress;
    Event<> OnRelease;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace engine
