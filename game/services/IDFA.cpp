/*
 * Waiting for consent suspends the calling routine until the next frame.
 */
#include "game/services/IDFA.h"

namespace game {

engine::Routine IDFA::Wait() { co_await engine::NextFrame(); }

} // namespace game
