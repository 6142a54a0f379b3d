#pragma once
// The coins of a payout shown on screen: a burst of spinning coins in front
// of the main camera that then fly, one after another, to the coins counter.
// Added to the window that shows them; switching it off removes every coin
// still on its way.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class LootCoin;

class ScreenCoins : public engine::Behaviour {
    ENGINE_TYPE(ScreenCoins)

public:
    static constexpr const char* COIN_PATH = "Objects/Loot/Coin";
    // How far in front of the camera the coins burst apart.
    static constexpr float DEPTH = 4.f;

    static void Reflect(engine::Reflector& r);

    void Init(int count);
    engine::Routine MoveCoins();

    const std::vector<engine::Ref<LootCoin>>& Coins() const { return _coins; }

protected:
    void OnDisable() override;

private:
    std::vector<engine::Ref<LootCoin>> _coins;
};

} // namespace game
