#pragma once
// Turns a preview model slowly about its upright axis.
#include "engine/core/Behaviour.h"

namespace game {

class ItemPreviewSpin : public engine::Behaviour {
    ENGINE_TYPE(ItemPreviewSpin)
public:
    static void Reflect(engine::Reflector& r);

protected:
    void Update() override;

private:
    float _degreesPerSecond = 30.f;
};

} // namespace game
