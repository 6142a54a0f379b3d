#pragma once
// A small 3D coin that spins, may hop out onto the ground, waits a moment and
// then flies to the coins counter on screen (or to a fixed world point),
// vanishing there with an optional effect.
//   preparing (pause, hops, wait) -> waiting for Move() unless it moves by
//   itself -> flying -> destroyed at the target
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class ICoinsCounter;

class LootCoin : public engine::Behaviour {
    ENGINE_TYPE(LootCoin)

public:
    enum class MoveTarget { Player = 0, Counter = 1 };
    // Where coins flying to the player end.
    static constexpr engine::Vector3 PLAYER_POINT{0.f, 0.5f, 0.f};

    static void Reflect(engine::Reflector& r);

    // The counter flights aim at: the source when one is set, otherwise the
    // active ICoinsCounter (the coins counter window); null when none is shown.
    using CounterSource = std::function<ICoinsCounter*()>;
    static void SetCounterSource(CounterSource source);

    // Throws ArgumentOutOfRangeException naming "target" for an unknown target.
    void Init(MoveTarget target, bool doJump, bool onGround, float delay, bool autoMove);
    // Starts the prepared flight unless it is already running.
    void Move();
    // Seconds per half turn, for later Init calls.
    void SetRotateSpeed(float value) { rotateDuration = value; }

    bool IsFlying() const { return _move.IsPlaying(); }
    const engine::Vector3& StartPos() const { return _startPos; }

    engine::Ref<engine::Transform> design;
    float rotateDuration = 1.f;
    float jumpDuration = 1.f;
    float waitDuration = 1.f;
    float counterMoveDuration = 1.f;
    engine::Ref<engine::GameObject> destroyFx;

private:
    engine::Tween MakeFlight(MoveTarget target);
    void Arrive(MoveTarget target);
    ICoinsCounter* Counter();

    engine::Vector3 _startPos{0.f};
    engine::Sequence _move;
    engine::Sequence _prepare;
    engine::Tween _spin;
    engine::Quaternion _spinBase{1.f, 0.f, 0.f, 0.f};
};

} // namespace game

namespace engine {
template <> struct EnumNames<game::LootCoin::MoveTarget> {
    static std::optional<game::LootCoin::MoveTarget> Parse(const std::string& s) {
        if (s == "Player") return game::LootCoin::MoveTarget::Player;
        if (s == "Counter") return game::LootCoin::MoveTarget::Counter;
        return std::nullopt;
    }
};
} // namespace engine
