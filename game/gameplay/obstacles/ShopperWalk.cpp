/*
 * Walks a shopper back and forth along a spline and can forecast where it will be. Start parks it
 * at its place on the path, Update wakes it once the camera is near, and from then on alternates
 * legs and pauses by steering the spline follower. The flags `_awake`, `_walking` and `_stopped`
 * with `_direction` and `_pauseLeft` hold the whole state, and PredictPosition replays the same
 * rules on copies of them. Once `_stopped` is set nothing clears it.
 */
#include "game/gameplay/obstacles/ShopperWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/gameplay/obstacles/BaseObstacle.h"
#include "game/gameplay/obstacles/NPCModelController.h"

namespace game {

using engine::Vector3;

void ShopperWalk::Reflect(engine::Reflector& r) {
    r.Field("_speed", &ShopperWalk::_speed)
        .Field("_pause", &ShopperWalk::_pause)
        .Field("_turnSpeed", &ShopperWalk::_turnSpeed)
        .Field("_wakeDistance", &ShopperWalk::_wakeDistance);
}
ENGINE_COMPONENT(ShopperWalk, engine::Behaviour)

void ShopperWalk::Awake() {
    _follower = engine::Ref<engine::SplineFollower>(GetComponent<engine::SplineFollower>());
    _obstacle = engine::Ref<BaseObstacle>(GetComponent<BaseObstacle>());
    _model = engine::Ref<NPCModelController>(GetComponentInChildren<NPCModelController>(true));
}

void ShopperWalk::Start() {
    engine::SplineFollower* follower = _follower.Get();
    // A speed of zero or less stops the walk here, so the division by `_speed` in PredictPosition
    // is never reached with one.
    if (!follower || !follower->Spline() || _speed <= 0.f) {
        _stopped = true;
        return;
    }
    follower->SetWrapMode(engine::SplineWrapMode::Stop);
    follower->SetFollow(false);
    follower->ApplyNow();
    // A limit of 360 degrees covers any turn, so the shopper faces along the path at once.
    Face(follower->Result().forward, 360.f);
}

bool ShopperWalk::CameraNear() const {
    // No camera (a run without a view): nothing to save, walk at once.
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return true;
    return engine::Vec3::Distance(camera->GetTransform().Position(), GetTransform().Position()) <= _wakeDistance;
}

// Update calls this only after its null test on the follower.
void ShopperWalk::Wake() {
    _awake = true;
    _follower->SetFollowSpeed(_speed);
    _follower->SetFollow(true);
    SetWalking(true);
}

void ShopperWalk::Update() {
    if (_stopped) return;
    engine::SplineFollower* follower = _follower.Get();
    if (!follower || (_obstacle && _obstacle->IsCollided)) {
        // Knocked over: the ragdoll has the body now.
        if (follower) follower->SetFollow(false);
        _stopped = true;
        // Cleared directly, not through SetWalking, so the animator is left alone.
        _walking = false;
        return;
    }
    if (!_awake) {
        if (CameraNear()) Wake();
        return;
    }
    const float dt = engine::Time::DeltaTime();
    if (_walking) {
        const double p = follower->Percent();
        // The direction is tested too: just after turning round at 1.0 the percent is still 1.0,
        // and that must not count as a new arrival.
        if ((_direction > 0 && p >= 1.0) || (_direction < 0 && p <= 0.0)) {
            // At an end: a look at the shelves, then back the other way.
            follower->SetFollow(false);
            _pauseLeft = _pause;
            // Flipped when the pause begins, so Face turns the shopper while it stands. At 300
            // degrees per second a half turn takes 0.6 s of the 1.5 s pause.
            _direction = -_direction;
            SetWalking(false);
        }
    } else if ((_pauseLeft -= dt) <= 0.f) {
        // The sign carries the direction: a `_speed` of 1 gives -1 on the way back.
        follower->SetFollowSpeed(_speed * static_cast<float>(_direction));
        follower->SetFollow(true);
        SetWalking(true);
    }
    Face(follower->Result().forward * static_cast<float>(_direction), _turnSpeed * dt);
}

void ShopperWalk::SetWalking(bool walking) {
    _walking = walking;
    if (_model) _model->SetWalking(walking);
}

void ShopperWalk::Face(const Vector3& direction, float maxDegrees) {
    // Height is dropped so the shopper stays upright on a sloping path; a nearly vertical
    // direction leaves no heading and is ignored below.
    Vector3 flat(direction.x, 0.f, direction.z);
    if (engine::Vec3::Magnitude(flat) < 1e-4f) return;
    engine::Transform& tr = GetTransform();
    engine::Quaternion want = engine::Quat::LookRotation(engine::Vec3::Normalized(flat), engine::Vec3::up);
    tr.SetRotation(engine::Quat::RotateTowards(tr.Rotation(), want, maxDegrees));
}

// Simulates legs and pauses without touching the live state. On a 4 m path at 1 m/s with a 1.5 s
// pause, 7 s from the start means 4 s out, 1.5 s standing and 1.5 s back, which ends 2.5 m from
// the start. The cap of 16 turns ends the loop even if neither legs nor pauses use up time.
Vector3 ShopperWalk::PredictPosition(float seconds) const {
    const engine::SplineFollower* follower = _follower.Get();
    const engine::SplinePath* path = follower ? follower->Spline() : nullptr;
    if (_stopped || !_awake || !path || seconds <= 0.f) return GetTransform().Position();
    double p = follower->Percent();
    int direction = _direction;
    bool walking = _walking;
    float pauseLeft = _pauseLeft;
    float left = seconds;
    // Each turn of the loop ends a pause or a leg of the walk.
    for (int legs = 0; legs < 16 && left > 0.f; ++legs) {
        if (!walking) {
            const float wait = std::min(left, std::max(pauseLeft, 0.f));
            left -= wait;
            // The time runs out during the pause, so `p` stays at the end.
            if (left <= 0.f) break;
            walking = true;
            continue;
        }
        const float room = direction > 0 ? path->CalculateLength(p, 1.0) : path->CalculateLength(0.0, p);
        const float walk = _speed * left;
        if (walk < room) {
            p = path->Travel(p, walk * static_cast<float>(direction));
            break;
        }
        p = direction > 0 ? 1.0 : 0.0;
        left -= room / _speed;
        direction = -direction;
        walking = false;
        pauseLeft = _pause;
    }
    return path->EvaluatePosition(p);
}

} // namespace game
