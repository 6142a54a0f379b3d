#pragma once
// Coins dropped by a world object (a crate, a till): on Spawn the coins of its
// loot configuration appear one after another at the object, hop onto the
// ground and fly on to their target. Spawn is called from the scene (an
// animation event, a trigger), never by the game's code.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/gameplay/loot/LootCoin.h"

namespace engine {
class Transform;
}

namespace game {

class ConfLootSpawn;

class LootSpawner : public engine::Behaviour {
    ENGINE_TYPE(LootSpawner)

public:
    static constexpr int32_t COINS_COUNT_IN_PART = 1;
    // Seconds between two spawned coins.
    static constexpr float DELAY_AROUND_SPAWN = 0.07f;

    static void Reflect(engine::Reflector& r);

    void Spawn();
    // Nothing for a configuration without items.
    void Spawn(const ConfLootSpawn& conf, engine::Transform& owner);

    std::string confPath;
    LootCoin::MoveTarget coinsTarget = LootCoin::MoveTarget::Counter;

protected:
    // Reads its configuration ("Invalid config: …" when confPath names none).
    void Awake() override;

private:
    engine::Routine SpawnRoutine(std::shared_ptr<const ConfLootSpawn> conf, engine::Ref<engine::Transform> owner);

    std::shared_ptr<ConfLootSpawn> _conf;
};

} // namespace game
