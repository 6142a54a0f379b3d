/*
 * Formats a save or load result: "OK, 512 bytes" on success, the code with its description in
 * brackets on failure.
 */
#include "game/persistence/PersistError.h"

namespace game {

std::string PersistError::ToString() const {
    if (IsOk()) return std::string(PersistCodeName(Code)) + ", " + std::to_string(Bytes) + " bytes";
    return std::string(PersistCodeName(Code)) + "(" + Description.value_or("") + ")";
}

} // namespace game
