/*
 * Finishes a load request after a single frame, ignoring both arguments.
 */
#include "game/core/NullLoader.h"

namespace game {

engine::Routine NullLoader::Load(ILoading*, float) { co_await engine::NextFrame(); }

} // namespace game
