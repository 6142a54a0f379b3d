#pragma once
// The camera's jolt when the runner runs into something: the camera rig's
// shake feedback, played on every ground obstacle hit and every hanging
// obstacle strike.
namespace game {

class HitShake {
public:
    // Nothing while no camera rig is up.
    static void Play();
};

} // namespace game
