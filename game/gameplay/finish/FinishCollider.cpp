#include "game/gameplay/finish/FinishCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"

// A tree without the level flow (run-only tools) still loads finish lines,
// which then only mark their crossing.
#ifdef TROLLEON_HAS_LEVEL_FLOW
#include "game/level/Level.h"
#endif

namespace game {

void FinishCollider::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(FinishCollider, engine::Behaviour)

void FinishCollider::Awake() { FindLevel(); }

void FinishCollider::FindLevel() {
#ifdef TROLLEON_HAS_LEVEL_FLOW
    if (!_level) _level = engine::Ref<Level>(engine::SceneManager::FindObjectOfType<Level>());
#endif
}

void FinishCollider::OnTriggerEnter(engine::Collider& other) {
    if (_wasPlayerTriggered || !other.CompareTag("Player")) return;
    _wasPlayerTriggered = true;
#ifdef TROLLEON_HAS_LEVEL_FLOW
    // A level that woke after this line (later in the same load) is found now.
    FindLevel();
    if (_level) _level->OnPlayerReachedFinish();
#endif
}

} // namespace game
