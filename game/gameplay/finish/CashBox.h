#pragma once
// The checkout: where the runner stops at the finish and which way it faces
// there.
//
// Template fields: "_pointForPlayer" (a transform).
#include "engine/core/Behaviour.h"

namespace game {

class CashBox : public engine::Behaviour {
    ENGINE_TYPE(CashBox)

public:
    static void Reflect(engine::Reflector& r);
    engine::Transform* Point() const { return _pointForPlayer.Get(); }
    void SetPoint(engine::Transform* point) { _pointForPlayer = engine::Ref<engine::Transform>(point); }

private:
    engine::Ref<engine::Transform> _pointForPlayer;
};

} // namespace game
