#pragma once
// The reward screens the game shows on its own, between runs only: after
// the start routine the daily window when a daily reward is due, then the
// offline window when the time away earned coins; after a won level the
// chest game when the player holds enough keys. Each waits for the main
// window (no run going on) and for the one before it to close.
#include <cstdint>

#include "engine/core/Routine.h"

namespace game {

class WindowsController;

class RewardsQueue {
public:
    static constexpr uint32_t KEYS_FOR_CHESTS = 3;

    // The daily, then the offline window, each when due (the real time
    // rewards only: nothing while the build switches them off).
    static engine::Routine ShowTimeRewards(WindowsController& windows);
    // After a won level's coins: the chest game with a fresh generator when
    // the player holds KEYS_FOR_CHESTS keys or more. True when it opened.
    static bool TryShowChests(WindowsController& windows);
    // The offline clock restarts: the session is under way, or the player
    // leaves now (pause, quit).
    static void RestartOfflineClock();
};

} // namespace game
