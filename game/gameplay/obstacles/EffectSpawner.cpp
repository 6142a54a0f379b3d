/*
 * Ties the life of an effect copy to its particle systems through a shared counter: each system's
 * stop callback lowers it once, and the callback that brings it to zero destroys the copy.
 */
#include "game/gameplay/obstacles/EffectSpawner.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace game {

engine::GameObject* EffectSpawner::Spawn(const engine::GameObject* effect, const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
    if (!effect || !effect->IsAlive()) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*effect, position, rotation);
    auto systems = copy->GetComponentsInChildren<engine::ParticleSystem>();
    if (systems.empty()) return copy; // nothing that ends: it stays with the level
    auto remaining = std::make_shared<size_t>(systems.size());
    engine::Ref<engine::GameObject> root(copy);
    for (engine::ParticleSystem* ps : systems) {
        // Each system has its own flag, so repeated stops count once. With two systems, the first
        // stopping twice leaves the counter at 1 and the copy waits for the second.
        auto done = std::make_shared<bool>(false);
        ps->SetOnStopped([remaining, root, done](engine::ParticleSystem&) {
            if (*done) return;
            *done = true;
            if (--*remaining == 0 && root) engine::World::Destroy(root.Get());
        });
        if (!ps->IsPlaying()) ps->Play();
    }
    return copy;
}

} // namespace game
