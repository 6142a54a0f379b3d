#pragma once
// The coins a reward window pays, shown the way every reward window shows
// them: the coins counter on screen, and a burst of coins flying from the
// window to it.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game::RewardCoins {

// Shows the coins counter window (made if it is not there yet).
void ShowCounter();

// Flies the screen coins of `window` to the counter and waits a second after
// they land. Runs as a routine of the window, which outlives it.
engine::Routine FlyToCounter(engine::GameObject& window);

// After a paid reward: the main window comes back with the coins counter over
// it.
void BackToMain();

} // namespace game::RewardCoins
