#pragma once
// The burst of coins in front of the camera that then fly one after another
// to the coins counter. Added to the window that pays the coins; coins still
// flying when it is switched off are removed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/gameplay/loot/LootCoin.h"

namespace game {

class ScreenCoins : public engine::Behaviour {
    ENGINE_TYPE(ScreenCoins)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr const char* COIN_PATH = "Objects/Loot/Coin";
    static constexpr float DISTANCE_FROM_CAMERA = 4.f;
    static constexpr float BURST_TIME = 0.5f;

    void Init(int count);
    engine::Routine MoveCoins();
    // Coins made and not yet arrived.
    size_t LiveCoins() const;

protected:
    void OnDisable() override;

private:
    std::vector<engine::Ref<LootCoin>> _coins;
};

} // namespace game
