/*
 * Carries a runner along a track's spline and shifts it sideways within the track's width. The
 * spline follower does the forward motion, while Update moves and turns the character transform in
 * its local frame. Awake leaves the follower stopped, SetTrack or Start gives it a path, and
 * SetMovement switches following and steering together.
 */
#include "game/gameplay/track/PlayerMovement.h"

#include "engine/core/Reflection.h"

#include "engine/core/Time.h"
#include "game/core/Error.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/gameplay/track/PlayerTrack.h"

namespace game {

void PlayerMovement::Reflect(engine::Reflector& r) {
    r.Field("_characterTransform", &PlayerMovement::_characterTransform)
        .Field("_strafeSpeed", &PlayerMovement::_strafeSpeed)
        .Field("_maxAngleDeviation", &PlayerMovement::_maxAngleDeviation);
}
ENGINE_COMPONENT(PlayerMovement, engine::Behaviour)

void PlayerMovement::Awake() {
    _splineFollower = engine::Ref<engine::SplineFollower>(GetComponent<engine::SplineFollower>());
    _input = engine::Ref<PlayerInput>(GetComponent<PlayerInput>());
    Error::Verify(static_cast<bool>(_input), "Can't get PlayerInput component on " + GetGameObject().Name());
    Error::Verify(static_cast<bool>(_splineFollower),
                  "Can't get SplineFollower component on " + GetGameObject().Name());
    // Kept as the base speed, which Update multiplies by the track's scale each frame. Scaling the
    // current speed instead would compound: 10 at a scale of 1.2 must stay 12, not grow to 14.4.
    _followSpeed = _splineFollower->FollowSpeed();
    // Stands still until launched.
    _splineFollower->SetFollow(false);
    _useInput = false;
}

void PlayerMovement::Start() {
    // A track set before Awake finds no follower yet and gets no further than _track, so the
    // spline is handed over here.
    if (_track) UpdateSpline();
    // A launch may come first (a runner that starts by itself on a sibling's
    // Start); it must not be undone here.
    if (!_useInput && _splineFollower) _splineFollower->SetFollow(false);
}

void PlayerMovement::SetTrack(PlayerTrack* track) {
    _track = engine::Ref<PlayerTrack>(track);
    UpdateSpline();
}

void PlayerMovement::UpdateSpline() {
    if (!_splineFollower || !_track) return;
    engine::SplinePath* path = _track->Spline();
    Error::Verify(path != nullptr, "Can't get SplinePath component on " + _track->GetGameObject().Name());
    _splineFollower->SetSpline(path);
}

void PlayerMovement::SetMovement(bool state) {
    _useInput = state;
    if (_splineFollower) _splineFollower->SetFollow(state);
}

// Without a follower the runner counts as standing at the start of the path.
double PlayerMovement::PathPercentage() const { return _splineFollower ? _splineFollower->Percent() : 0.0; }

float PlayerMovement::StrafeWidth() const { return _track ? _track->GetCurrentWidth(PathPercentage()) : 0.f; }

void PlayerMovement::Update() {
    if (!_useInput || !_track || !_characterTransform) return;
    if (_splineFollower) _splineFollower->SetFollowSpeed(_followSpeed * _track->SpeedScale());

    float width = StrafeWidth();
    // The offset runs from -1 to 1, so the width is measured from the centre line to one side: an
    // offset of 0.5 on a width of 3 aims for x = 1.5.
    float target = (_input ? _input->OffsetInput() : 0.f) * width;
    engine::Vector3 local = _characterTransform->LocalPosition();
    float x = engine::Mathf::MoveTowards(local.x, target, _strafeSpeed * engine::Time::DeltaTime());
    _characterTransform->SetLocalPosition(engine::Vector3(x, local.y, local.z));

    // The full span from edge to edge is the largest possible distance to the target. With a width
    // of 3, going from -3 toward 3 turns the runner by nearly the full deviation, and the turn
    // fades to zero on arrival. A zero width gives no turn instead of a division by zero.
    float reach = 2.f * StrafeWidth();
    float yaw = reach > 0.f ? _maxAngleDeviation * (target - x) / reach : 0.f;
    _characterTransform->SetLocalRotation(engine::Quat::Euler(0.f, yaw, 0.f));
}

} // namespace game
