#pragma once
// Outcome kinds of every save and load.
#include <cstdint>

namespace game {

enum class PersistCode : int32_t {
    OK = 0,
    // Encoding the state failed, or the file's content did not parse.
    DATA_ERR = 1,
    // A file operation or the decryption failed.
    IO_ERR = 2,
    IO_ERR_DISK_FULL = 3,
    NO_FILE = 4,
    // Not produced by anything at present.
    NOT_READY = 5,
    NO_SECRET = 6,
};

// The enumerator's name ("NO_FILE"), or its number for values outside the list.
const char* PersistCodeName(PersistCode code);

} // namespace game
