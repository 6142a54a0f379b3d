#include "game/gameplay/finish/FinishCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"

// The level flow is built on its own; a build without it (run-only tools)
// still loads finish lines, which then only mark their crossing.
#if __has_include("game/level/Level.h")
#include "game/level/Level.h"
#define TROLLEON_FINISH_HAS_LEVEL 1
#endif

namespace game {

void FinishCollider::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(FinishCollider, engine::Behaviour)

void FinishCollider::Awake() { FindLevel(); }

void FinishCollider::FindLevel() {
#ifdef TROLLEON_FINISH_HAS_LEVEL
    if (!_level) _level = engine::Ref<Level>(engine::SceneManager::FindObjectOfType<Level>());
#endif
}

void FinishCollider::OnTriggerEnter(engine::Collider& other) {
    if (_wasPlayerTriggered || !other.CompareTag("Player")) return;
    _wasPlayerTriggered = true;
#ifdef TROLLEON_FINISH_HAS_LEVEL
    // A level that woke after this line (later in the same load) is found now.
    FindLevel();
    if (_level) _level->OnPlayerReachedFinish();
#endif
}

} // namespace game
