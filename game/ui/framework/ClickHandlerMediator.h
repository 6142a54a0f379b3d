#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// Turns a pointer click on its UI element into a plain notification.
class ClickHandlerMediator : public engine::Behaviour, public engine::IPointerClickHandler {
    ENGINE_TYPE(ClickHandlerMediator)
public:
    static void Reflect(engine::Reflector&) {}
    engine::Event<> OnClick;
    void OnPointerClick(engine::PointerEventData&) override { OnClick.Invoke(); }
};

} // namespace game
