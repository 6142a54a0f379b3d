#pragma once
// Moves the player along the track: the spline follower on the same object
// carries it forward, and this component shifts the visible character
// sideways within the track's width toward where the finger has put it,
// yawing it into the turn while it lags behind.
//
// Template fields: "_characterTransform" (the visible character, a child),
// "_strafeSpeed" (units per second), "_maxAngleDeviation" (degrees).
#include "engine/core/Behaviour.h"
#include "engine/spline/SplineFollower.h"

namespace game {

class PlayerTrack;
class PlayerInput;

class PlayerMovement : public engine::Behaviour {
    ENGINE_TYPE(PlayerMovement)

public:
    static void Reflect(engine::Reflector& r);

    PlayerTrack* Track() const { return _track.Get(); }
    // Setting the track also binds the follower to its path.
    void SetTrack(PlayerTrack* track);
    engine::Transform* CharacterTransform() const { return _characterTransform.Get(); }
    // The track's width at the follower's current place.
    float StrafeWidth() const;
    // The follower's fraction of the path, 0..1.
    double PathPercentage() const;
    engine::SplineFollower* Follower() const { return _splineFollower.Get(); }
    bool UsesInput() const { return _useInput; }

    // Steering and forward motion on or off together.
    void SetMovement(bool state);
    void UpdateSpline();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _characterTransform;
    float _strafeSpeed = 10.f;
    float _maxAngleDeviation = 30.f;
    engine::Ref<engine::SplineFollower> _splineFollower;
    engine::Ref<PlayerTrack> _track;
    engine::Ref<PlayerInput> _input;
    bool _useInput = false;
    float _followSpeed = 0.f;
};

} // namespace game
