#pragma once
// Reports a finger held on its UI element for `_duration` seconds (real
// time), once per press; lifting or sliding off before then reports nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class LongPressHandler : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler {
    ENGINE_TYPE(LongPressHandler)
public:
    static void Reflect(engine::Reflector& r);

    engine::Event<> OnLongPress;
    float Duration() const { return _duration; }

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override { _held = false; }
    void OnPointerExit(engine::PointerEventData&) override { _held = false; }

protected:
    void Update() override;
    void OnDisable() override { _held = false; }

private:
    float _duration = 1.5f;
    bool _held = false;
    double _heldFor = 0.0;
};

} // namespace game
