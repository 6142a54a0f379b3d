#include "game/gameplay/finish/FinishCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/level/Level.h"

namespace game {

void FinishCollider::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(FinishCollider, engine::Behaviour)

void FinishCollider::Awake() { FindLevel(); }

void FinishCollider::FindLevel() {
    if (!_level) _level = engine::Ref<Level>(engine::SceneManager::FindObjectOfType<Level>());
}

void FinishCollider::OnTriggerEnter(engine::Collider& other) {
    if (_wasPlayerTriggered || !other.CompareTag("Player")) return;
    _wasPlayerTriggered = true;
    // A level that woke after this line (later in the same load) is found now.
    FindLevel();
    if (_level) _level->OnPlayerReachedFinish();
}

} // namespace game
