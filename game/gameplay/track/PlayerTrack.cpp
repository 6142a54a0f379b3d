/*
 * Finds the spline path on the track's own object and turns a place along it into a lateral width.
 * Waking and the first query fill the same cached reference, so either may come first.
 */
#include "game/gameplay/track/PlayerTrack.h"

#include "engine/core/Reflection.h"

namespace game {

void PlayerTrack::Reflect(engine::Reflector& r) { r.Field("TrackWidth", &PlayerTrack::TrackWidth); }
ENGINE_COMPONENT(PlayerTrack, engine::Behaviour)

void PlayerTrack::Awake() {
    _splineComputer = engine::Ref<engine::SplinePath>(GetComponent<engine::SplinePath>());
    _speedScale = 1.f;
}

engine::SplinePath* PlayerTrack::Spline() const {
    // Movement may ask before this track has woken (same load, earlier Awake).
    if (!_splineComputer) _splineComputer = engine::Ref<engine::SplinePath>(GetComponent<engine::SplinePath>());
    return _splineComputer.Get();
}

// A path size of 0.5 with a TrackWidth of 10 gives 5. Without a path the size counts as 1, so the
// result is TrackWidth itself.
float PlayerTrack::GetCurrentWidth(double percent) const {
    engine::SplinePath* spline = Spline();
    float size = spline ? spline->Evaluate(percent).size : 1.f;
    return size * TrackWidth;
}

} // namespace game
