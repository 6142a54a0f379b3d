/*
 * Advances a fraction along a spline each frame and places the object there. Update turns speed
 * into a step of that fraction, applies the wrap mode, moves the object through ApplyNow and only
 * then raises OnEndReached, so listeners see the final position. Start, SetPercent and SetSpline
 * go through ApplyNow too. Without a path, nothing moves.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineFollower::Reflect(Reflector& r) {
    r.Field("_spline", &SplineFollower::_spline)
        .Field("_followSpeed", &SplineFollower::_followSpeed)
        .Field("_follow", &SplineFollower::_follow)
        .Field("_startPercent", &SplineFollower::_startPercent)
        .Field("_wrapMode", &SplineFollower::_wrapMode)
        .Field("_applyPosition", &SplineFollower::_applyPosition)
        .Field("_applyRotation", &SplineFollower::_applyRotation);
}
ENGINE_COMPONENT(SplineFollower, Behaviour)

void SplineFollower::SetSpline(SplinePath* spline) {
    _spline = Ref<SplinePath>(spline);
    if (spline) ApplyNow();
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    // Cleared so that the next arrival at a stop raises OnEndReached again, even when the jump is
    // to the end itself.
    _atEnd = false;
    _percentSet = true;
    ApplyNow();
}

float SplineFollower::Distance() const { return _spline ? _spline->PercentToDistance(_percent) : 0.f; }

void SplineFollower::Start() {
    if (!_percentSet) _percent = std::clamp(_startPercent, 0.0, 1.0);
    ApplyNow();
}

void SplineFollower::ApplyNow() {
    SplinePath* path = _spline.Get();
    if (!path) return;
    // Refreshed even when both apply flags are off, so Result still follows the fraction.
    _result = path->Evaluate(_percent);
    Transform& tr = GetTransform();
    if (_applyPosition && _applyRotation) tr.SetPositionAndRotation(_result.position, _result.Rotation());
    else if (_applyPosition) tr.SetPosition(_result.position);
    else if (_applyRotation) tr.SetRotation(_result.Rotation());
}

void SplineFollower::Update() {
    SplinePath* path = _spline.Get();
    if (!_follow || !path) return;
    const float length = path->Length();
    bool reachedEnd = false;
    if (length > 0.f && _followSpeed != 0.f) {
        // On a path 20 units long, a speed of 5 and a frame of 0.1 seconds give a step of 0.5 / 20
        // = 0.025.
        double p = _percent + static_cast<double>(_followSpeed) * Time::DeltaTime() / length * _direction;
        switch (_wrapMode) {
        case SplineWrapMode::Stop:
            if (p >= 1.0 || p <= 0.0) {
                // Only the end being moved towards counts. With a positive speed and a zero time
                // step at the start, p <= 0 holds but nothing has been reached.
                bool forward = _followSpeed > 0.f;
                reachedEnd = forward ? p >= 1.0 : p <= 0.0;
                p = std::clamp(p, 0.0, 1.0);
            }
            break;
        case SplineWrapMode::Loop:
            if (p >= 1.0 || p < 0.0) {
                reachedEnd = true;
                // Keeps the overshoot: 1.03 becomes 0.03 and -0.02 becomes 0.98. A step of several
                // laps still raises one event.
                p -= std::floor(p);
            }
            break;
        case SplineWrapMode::PingPong:
            if (p > 1.0) {
                // The overshoot is reflected, so 1.03 becomes 0.97 on the way back.
                p = 2.0 - p;
                _direction = -_direction;
                reachedEnd = true;
            } else if (p < 0.0) {
                p = -p;
                _direction = -_direction;
                reachedEnd = true;
            }
            // Needed when one step is longer than the whole path: 2.4 reflects to -0.4, which is
            // held at 0.
            p = std::clamp(p, 0.0, 1.0);
            break;
        }
        _percent = p;
    }
    ApplyNow();
    // At a stop the event comes once, on arrival.
    if (_wrapMode == SplineWrapMode::Stop) {
        if (reachedEnd && !_atEnd) {
            // Set before the event, so a listener that calls SetPercent leaves it cleared.
            _atEnd = true;
            OnEndReached.Invoke();
        } else if (!reachedEnd) {
            _atEnd = false;
        }
    } else if (reachedEnd) {
        OnEndReached.Invoke();
    }
}

} // namespace engine
