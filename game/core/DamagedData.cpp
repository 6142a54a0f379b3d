/*
 * Logs each report before testing the flag, so later reasons still reach the log while the stored
 * one stays until Reset.
 */
#include "game/core/DamagedData.h"

#include "game/core/Log.h"

namespace game {

void DamagedData::Report(const std::string& reason) {
    Log::Error("The game's data cannot be used: " + reason);
    if (_reported) return;
    _reported = true;
    _reason = reason;
}

void DamagedData::Reset() {
    _reported = false;
    _reason.clear();
}

} // namespace game
