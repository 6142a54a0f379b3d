/*
 * Throws the engine::Exception in which the failed checks of Error end.
 */
#include "game/core/Error.h"

namespace game {

void Error::Raise(const std::string& message) { throw engine::Exception(message); }

} // namespace game
