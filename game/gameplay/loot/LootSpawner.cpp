/*
 * Both Spawn overloads lead to a routine that drops conf.count coins, drawing an item at random
 * for each, so one item can come up repeatedly. The form without arguments uses the configuration
 * read in Awake and this object's transform. Each coin is created from its item's prefab, placed
 * at the owner and left to fly by itself.
 */
#include "game/gameplay/loot/LootSpawner.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/autogen/ConfLootItem.h"
#include "game/autogen/ConfLootSpawn.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"

namespace game {

void LootSpawner::Reflect(engine::Reflector& r) {
    r.Field("confPath", &LootSpawner::confPath).Field("coinsTarget", &LootSpawner::coinsTarget);
}
ENGINE_COMPONENT(LootSpawner, engine::Behaviour)
// Scenes set it off from a clip event ("Spawn") of an animator on the same object.
ENGINE_ANIMATION_EVENT(LootSpawner, Spawn)

void LootSpawner::Awake() { _conf = ConfigsLocator::Get().Get<ConfLootSpawn>(confPath); }

void LootSpawner::Spawn() {
    if (_conf) Spawn(*_conf, GetTransform());
}

void LootSpawner::Spawn(const ConfLootSpawn& conf, engine::Transform& owner) {
    if (conf.items.empty()) return;
    // The routine outlives this call, so it gets its own copy of the configuration and a reference
    // it can test for a destroyed owner.
    StartRoutine(SpawnRoutine(std::make_shared<const ConfLootSpawn>(conf), engine::Ref<engine::Transform>(&owner)));
}

engine::Routine LootSpawner::SpawnRoutine(std::shared_ptr<const ConfLootSpawn> conf, engine::Ref<engine::Transform> owner) {
    for (uint32_t i = 0; i < conf->count; ++i) {
        if (!owner) co_return;
        uint32_t itemId = conf->items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(conf->items.size())))];
        auto item = ConfigsLocator::Get().Get<ConfLootItem>(itemId);
        auto* coin = Assets::Create<engine::GameObject>(item->prefab)->GetComponent<LootCoin>();
        if (coin) {
            // The position must be set before Init, which starts its ground ray and hops from
            // there.
            coin->GetTransform().SetPosition(owner->Position());
            coin->Init(coinsTarget, true, true, 0.f, true);
        }
        co_await engine::WaitForSeconds(DELAY_AROUND_SPAWN);
    }
}

} // namespace game
