#pragma once
// The level's track: the spline path the runner follows, how far it may
// stray sideways from it, and a multiplier on its forward speed that level
// objects can lower for a stretch.
//
// Template fields: "TrackWidth". The object also carries the SplinePath.
#include "engine/core/Behaviour.h"
#include "engine/spline/SplinePath.h"

namespace game {

class PlayerTrack : public engine::Behaviour {
    ENGINE_TYPE(PlayerTrack)

public:
    static void Reflect(engine::Reflector& r);

    // Lateral reach in world units at a point of size 1.
    float TrackWidth = 10.f;

    // The path's size at `percent` of the path times TrackWidth.
    float GetCurrentWidth(double percent) const;
    float SpeedScale() const { return _speedScale; }
    void SlowSpeed() { _speedScale = 0.75f; }
    void NormalSpeed() { _speedScale = 1.f; }
    // The track's path (null when the object has none).
    engine::SplinePath* Spline() const;

    void Awake() override;

private:
    mutable engine::Ref<engine::SplinePath> _splineComputer;
    float _speedScale = 1.f;
};

} // namespace game
