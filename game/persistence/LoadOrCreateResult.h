#pragma once
// What the start-up load did: loaded a save or started a new state, and why.
#include <cstdint>

#include "game/persistence/PersistError.h"

namespace game {

enum class LoadOrCreateStatus : int32_t { NEW = 1, LOAD = 2 };

struct LoadOrCreateResult {
    LoadOrCreateStatus Status = LoadOrCreateStatus::NEW;
    // On NEW, the failure that caused it (NO_FILE on a first run).
    game::PersistError PersistError;
};

} // namespace game
