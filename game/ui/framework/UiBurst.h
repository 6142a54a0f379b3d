#pragma once
// A one-shot burst on a UI element: it swells from startScale to endScale
// while fading out over `time` seconds, then switches its object off. Plays
// on Play(), and each time its object is switched on when playOnEnable is set
// (a chest springing open, a new day's highlight). Runs on game time.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class Graphic;
}

namespace game {

class UiBurst : public engine::Behaviour {
    ENGINE_TYPE(UiBurst)
public:
    static void Reflect(engine::Reflector& r);

    float startScale = 0.6f;
    float endScale = 1.5f;
    float time = 0.45f;
    bool playOnEnable = false;
    // Stay switched on (faded out) after the burst instead of switching off.
    bool keepActive = false;

    void Play();
    bool IsPlaying() const { return _burst.IsRunning(); }
    int Plays() const { return _plays; }

protected:
    void OnEnable() override;

private:
    engine::Routine Burst();
    void Set(float t);

    engine::RoutineHandle _burst;
    int _plays = 0;
};

} // namespace game
