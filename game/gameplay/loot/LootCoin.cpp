#include "game/gameplay/loot/LootCoin.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Easing.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/G.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/CoinsCounterWindow.h"

namespace game {

ENGINE_COMPONENT(LootCoin, engine::Behaviour)


void LootCoin::Reflect(engine::Reflector& r) {
    r.Field("design", &LootCoin::design)
        .Field("rotateDuration", &LootCoin::rotateDuration)
        .Field("jumpDuration", &LootCoin::jumpDuration)
        .Field("waitDuration", &LootCoin::waitDuration)
        .Field("counterMoveDuration", &LootCoin::counterMoveDuration)
        .Field("destroyFx", &LootCoin::destroyFx);
}

namespace {
CoinsCounterWindow* Counter() {
    G* g = G::Instance();
    WindowsController* w = g ? g->Windows() : WindowsController::Current();
    return w ? w->GetWindow<CoinsCounterWindow>() : nullptr;
}
} // namespace

void LootCoin::Init(MoveTarget target, bool doJump, bool onGround, float delay, bool autoMove) {
    if (target != MoveTarget::Player && target != MoveTarget::Counter) throw engine::ArgumentOutOfRangeException("target");
    engine::Transform& t = GetTransform();
    _startPos = t.Position();
    if (onGround && design) {
        float h = 0.f;
        if (auto* c = GetGameObject().GetComponentInChildren<engine::Collider>()) h = c->GetBounds().Size().y;
        engine::RaycastHit hit;
        float groundY = t.Position().y;
        if (engine::Physics::Raycast(t.Position() + engine::Vector3(0.f, 1.f, 0.f), {0.f, -1.f, 0.f}, &hit,
                                     engine::Layers::Mask("Ground")) &&
            hit.GetTransform())
            groundY = hit.GetTransform()->Position().y;
        engine::Vector3 p = design->Position();
        design->SetPosition({p.x, groundY + h / 2.f, p.z});
    }

    t.SetLocalEulerAngles({0.f, static_cast<float>(engine::Random::Range(0, 180)), 0.f});
    _spin = engine::Tweens::LocalRotate(t, {0.f, 180.f, 0.f}, rotateDuration, engine::RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);

    _prepare = engine::Tweens::NewSequence();
    _prepare.AppendInterval(delay);
    if (doJump) {
        engine::Vector3 d = engine::Random::InsideUnitSphere();
        d.y = 0.f;
        d = engine::Vec3::Magnitude(d) > 1e-4f ? engine::Vec3::Normalized(d) : engine::Vec3::right;
        const float r = engine::Random::Range(0.9f, 1.5f);
        const float j = engine::Random::Range(1.2f, 1.4f);
        const engine::Vector3 at = t.Position();
        _prepare.Append(engine::Tweens::Jump(t, at + d * r, j, 1, jumpDuration / 2.f).SetEase(engine::Ease::Linear));
        _prepare.Append(engine::Tweens::Jump(t, at + d * (r + 0.75f), j / 2.f, 1, jumpDuration).SetEase(engine::Ease::OutBounce));
    }
    _prepare.AppendInterval(engine::Random::Range(0.5f, 1.5f) * waitDuration);
    engine::Ref<LootCoin> self(this);
    _prepare.AppendCallback([self] {
        if (self) self->_startPos = self->GetTransform().Position();
    });

    engine::Tween flight = BuildFlight(target, onGround);
    _move = engine::Tweens::NewSequence();
    _move.Append(flight);
    if (onGround && design) _move.Join(engine::Tweens::LocalMove(*design, engine::Vector3(0.f), counterMoveDuration / 2.f));
    _move.OnStart([self] {
        if (self) self->_flying = true;
    });
    _move.OnComplete([self] {
        if (self) self->Arrive();
    });
    if (autoMove) {
        _prepare.Append(_move);
    } else {
        _move.Pause();
        _held = true;
    }
    _prepare.Play();
}

engine::Tween LootCoin::BuildFlight(MoveTarget target, bool) {
    engine::Ref<LootCoin> self(this);
    if (target == MoveTarget::Counter)
        return engine::Tweens::Value(0.f, 1.f, counterMoveDuration, [self](float t) {
                   if (self) self->StepToCounter(t);
               })
            .SetEase(engine::Ease::Linear);
    return engine::Tweens::Value(0.f, 1.f, counterMoveDuration, [self](float t) {
               if (!self) return;
               const engine::Vector3 target(0.f, 0.5f, 0.f);
               self->GetTransform().SetPosition(self->_startPos + (target - self->_startPos) * std::clamp(t, 0.f, 1.f));
           })
        .SetEase(engine::Ease::Linear);
}

void LootCoin::StepToCounter(float t) {
    CoinsCounterWindow* counter = Counter();
    if (!counter) return;
    const engine::Vector3 p = GetTransform().Position();
    const engine::Vector3 w = counter->ViewportToWorldPoint(counter->WorldToViewportPoint(p));
    const engine::Vector3 c = counter->GetCounterViewportPosition(p);
    GetTransform().SetPosition(w + (c - w) * std::clamp(engine::Easing::Evaluate(engine::Ease::InOutQuad, t), 0.f, 1.f));
    if (t >= 1.f) counter->UpdateCoinCounter();
}

void LootCoin::Move() {
    if (!_held || _flying) return;
    _held = false;
    _flying = true;
    _move.Play();
}

void LootCoin::Arrive() {
    _spin.Kill();
    if (destroyFx) {
        engine::GameObject* fx = engine::Instantiate(*destroyFx, GetTransform().Position() + engine::Vector3(0.f, 0.3f, 0.f),
                                                     engine::Quat::Identity());
        if (fx)
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    engine::World::Destroy(&GetGameObject());
}

void LootCoin::OnDestroy() {
    _spin.Kill();
    _prepare.Kill();
    _move.Kill();
}

} // namespace game
