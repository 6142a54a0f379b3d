#include "game/persistence/PersistCode.h"

#include <string>

namespace game {

const char* PersistCodeName(PersistCode code) {
    switch (code) {
    case PersistCode::OK: return "OK";
    case PersistCode::DATA_ERR: return "DATA_ERR";
    case PersistCode::IO_ERR: return "IO_ERR";
    case PersistCode::IO_ERR_DISK_FULL: return "IO_ERR_DISK_FULL";
    case PersistCode::NO_FILE: return "NO_FILE";
    case PersistCode::NOT_READY: return "NOT_READY";
    case PersistCode::NO_SECRET: return "NO_SECRET";
    }
    // Unknown values print as their number, the way an enumeration does.
    thread_local std::string number;
    number = std::to_string(static_cast<int32_t>(code));
    return number.c_str();
}

} // namespace game
