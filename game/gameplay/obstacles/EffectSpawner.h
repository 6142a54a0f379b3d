#pragma once
// One-shot particle effects of the run (hits, bursts, explosions, a coin
// vanishing): a copy of the effect template is placed in the world, every
// particle system in it plays, and the copy removes itself once all of them
// have stopped and their last particle has died (a copy without particle
// systems stays with the level).
#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class EffectSpawner {
public:
    // Null for a missing template.
    static engine::GameObject* Spawn(const engine::GameObject* effect, const engine::Vector3& position,
                                     const engine::Quaternion& rotation);
};

} // namespace game
