/*
 * Init builds three animations on the coin: an endless spin, a preparation sequence of delay, hops
 * and wait, and a flight sequence that ends in Arrive. With autoMove the flight is nested at the
 * end of the preparation; otherwise it stays paused until Move plays it. A flight to the player
 * point interpolates from the resting place recorded by the preparation, while a flight to the
 * counter works from the coin's current position at each step. Arrive stops the spin and destroys
 * the object.
 */
#include "game/gameplay/loot/LootCoin.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Easing.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/loot/ICoinsCounter.h"
#include "game/gameplay/obstacles/EffectSpawner.h"
#include "game/level/GameSettings.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

namespace {
// A function-local static is built on first use, so a source can be set at any point of start-up
// without depending on initialisation order.
LootCoin::CounterSource& Source() {
    static LootCoin::CounterSource source;
    return source;
}
} // namespace

void LootCoin::Reflect(engine::Reflector& r) {
    r.Field("design", &LootCoin::design)
        .Field("rotateDuration", &LootCoin::rotateDuration)
        .Field("jumpDuration", &LootCoin::jumpDuration)
        .Field("waitDuration", &LootCoin::waitDuration)
        .Field("counterMoveDuration", &LootCoin::counterMoveDuration)
        .Field("destroyFx", &LootCoin::destroyFx);
}
ENGINE_COMPONENT(LootCoin, engine::Behaviour)

void LootCoin::SetCounterSource(CounterSource source) { Source() = std::move(source); }

ICoinsCounter* LootCoin::Counter() {
    if (Source()) return Source()();
    return ICoinsCounter::Active();
}

void LootCoin::Init(MoveTarget target, bool doJump, bool onGround, float delay, bool autoMove) {
    // An enum can hold a number outside its named values, so the target is checked before anything
    // on the coin changes.
    if (target != MoveTarget::Player && target != MoveTarget::Counter) throw engine::ArgumentOutOfRangeException("target");
    engine::Transform& t = GetTransform();
    _startPos = t.Position();

    if (onGround && design) {
        auto* collider = GetComponentInChildren<engine::Collider>();
        float h = collider ? collider->GetBounds().Size().y : 0.f;
        engine::RaycastHit hit;
        Vector3 g = _startPos;
        // The ray starts one unit above the coin, so ground level with the coin is still below its
        // origin. Without a hit, g keeps the coin's own position.
        if (engine::Physics::Raycast(_startPos + Vec3::up, Vec3::down, &hit, engine::Layers::Mask("Ground")))
            g = hit.GetTransform()->Position();
        Vector3 p = design->Position();
        // Half the collider height rests the design on the ground: with g.y = 0 and h = 0.4 its
        // centre goes to y = 0.2. Only the design moves here, not the coin's transform.
        design->SetPosition({p.x, g.y + h / 2.f, p.z});
    }

    // Spin: half a turn about the coin's own up axis every rotateDuration, for ever.
    t.SetLocalEulerAngles({0.f, static_cast<float>(engine::Random::Range(0, 180)), 0.f});
    // _spinBase is the rotation at the start of the current half turn, and the tween adds 0 to 180
    // degrees to it. Each completed step moves the base on by 180, so a base of 30 ends its loop
    // at 210 and the next loop starts from 210 without a jump.
    _spinBase = t.LocalRotation();
    _spin.Kill();
    engine::Ref<engine::Transform> self(&t);
    _spin = Tweens::Value(0.f, 180.f, rotateDuration,
                          [this, self](float a) {
                              if (self) self->SetLocalRotation(_spinBase * engine::Quat::AngleAxis(a, Vec3::up));
                          })
                .SetEase(Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .OnStepComplete([this] { _spinBase = _spinBase * engine::Quat::AngleAxis(180.f, Vec3::up); })
                .SetTarget(&t);

    // Sequences from an earlier Init are ended first; otherwise two sets of tweens would move the
    // same transform.
    _prepare.Kill();
    _move.Kill();
    _prepare = Tweens::NewSequence();
    _prepare.SetTarget(&t);
    _prepare.AppendInterval(delay);
    if (doJump) {
        Vector3 d = engine::Random::InsideUnitSphere();
        d.y = 0.f;
        d = Vec3::Normalized(d);
        // Flattening can leave a zero vector, which has no direction, so forward stands in for it.
        // Otherwise d has unit length and r below is a true distance.
        if (Vec3::SqrMagnitude(d) == 0.f) d = Vec3::forward;
        float r = engine::Random::Range(0.9f, 1.5f);
        float j = engine::Random::Range(1.2f, 1.4f);
        Vector3 from = t.Position();
        // Both landing points are measured from the same start: with r = 1 the first hop lands 1
        // unit out and the second at 1.75, at half the height.
        _prepare.Append(Tweens::Jump(t, from + d * r, j, 1, jumpDuration / 2.f).SetEase(Ease::Linear));
        _prepare.Append(Tweens::Jump(t, from + d * (r + 0.75f), j / 2.f, 1, jumpDuration).SetEase(Ease::OutBounce));
    }
    _prepare.AppendInterval(GameSettings::CoinFlightTime(engine::Random::Range(0.5f, 1.5f) * waitDuration));
    // Recorded after the hops, because the flight to the player point reads _startPos while it
    // runs and would otherwise snap back to where the coin appeared.
    _prepare.AppendCallback([this, self] {
        if (self) _startPos = self->Position();
    });

    _move = Tweens::NewSequence();
    _move.SetTarget(&t);
    _move.Append(MakeFlight(target));
    // Brings the design back to its local origin in half the flight time, undoing the ground
    // offset set above.
    if (onGround && design)
        _move.Join(Tweens::LocalMove(*design, Vec3::zero, GameSettings::CoinFlightTime(counterMoveDuration) / 2.f));
    _move.AppendCallback([this, target] { Arrive(target); });

    if (autoMove) _prepare.Append(_move);
    else _move.Pause();
}

engine::Tween LootCoin::MakeFlight(MoveTarget target) {
    engine::Ref<engine::Transform> self(&GetTransform());
    std::function<void(float)> step;
    if (target == MoveTarget::Counter) {
        step = [this, self](float k) {
            // Looked up at every step, so the counter may change or close during the flight. With
            // none, the coin holds its position for that step while k still advances.
            ICoinsCounter* counter = Counter();
            if (!self || !counter) return;
            Vector3 p = self->Position();
            Vector3 w = counter->ViewportToWorldPoint(counter->WorldToViewportPoint(p));
            Vector3 c = counter->GetCounterViewportPosition(p);
            float e = engine::Mathf::Clamp01(engine::Easing::Evaluate(Ease::InOutQuad, k));
            // The blend starts from the current position, so e is a share of the remaining gap: at
            // k = 0.5 the step closes half of what is left, and at k = 1 the coin lands on c.
            self->SetPosition(w + (c - w) * e);
        };
    } else {
        step = [this, self](float k) {
            if (self) self->SetPosition(_startPos + engine::Mathf::Clamp01(k) * (PLAYER_POINT - _startPos));
        };
    }
    return Tweens::Value(0.f, 1.f, GameSettings::CoinFlightTime(counterMoveDuration), std::move(step)).SetEase(Ease::Linear).SetTarget(&GetTransform());
}

void LootCoin::Arrive(MoveTarget target) {
    if (target == MoveTarget::Counter)
        if (ICoinsCounter* counter = Counter()) counter->UpdateCoinCounter();
    _spin.Kill();
    if (destroyFx) EffectSpawner::Spawn(destroyFx.Get(), GetTransform().Position() + Vec3::up * 0.3f, engine::Quat::Identity());
    engine::World::Destroy(&GetGameObject());
}

void LootCoin::Move() {
    if (!_move.IsActive() || _move.IsPlaying()) return;
    // Nested in the preparation, the flight follows it by itself.
    if (_move.Core() && _move.Core()->parent) return;
    _move.Play();
}

} // namespace game
