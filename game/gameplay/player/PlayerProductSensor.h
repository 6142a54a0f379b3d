#pragma once
// A trigger on one of the runner's hands: reports every product it touches.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class IProduct;

class PlayerProductSensor : public engine::Behaviour {
    ENGINE_TYPE(PlayerProductSensor)

public:
    static void Reflect(engine::Reflector& r) {}
    engine::Event<IProduct*> OnSenseProduct;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
