#pragma once
// One-finger steering: horizontal movement of the primary pointer (the first
// mouse button or the first touch) while it is held changes a lateral offset
// in [-1, 1]. The offset is relative and kept between touches: a drag moves
// the runner from where it is, lifting the finger leaves it there.
//
// Template fields: "_sensitivity" (offset change for a drag across the full
// screen width). No steering while the game's clock stands still.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/rx/ReactiveProperty.h"

namespace game {

class PlayerInput : public engine::Behaviour {
    ENGINE_TYPE(PlayerInput)

public:
    static void Reflect(engine::Reflector& r);

    float OffsetInput() const { return _offsetInput; }
    // True in every frame in which a drag is in progress.
    engine::ReactiveProperty<bool> HasInput{false};

    void Update() override;

private:
    float _sensitivity = 2.f;
    float _offsetInput = 0.f;
    engine::Vector3 _touchPosition{0.f};
    bool _touchBegan = false;
    engine::Vector3 _touchDelta{0.f};
};

} // namespace game
