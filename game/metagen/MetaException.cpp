/*
 * Builds the sync exception and names its codes; the message is the same for each code, so only
 * `err` tells them apart.
 */
#include "game/metagen/MetaException.h"

#include <string>

namespace metagen {

MetaException::MetaException(MetaIoError e) : std::runtime_error("Exception of type 'metagen.MetaException' was thrown."), err(e) {}

const char* MetaIoErrorName(MetaIoError err) {
    switch (err) {
    case MetaIoError::NONE: return "NONE";
    case MetaIoError::NO_SPACE_LEFT_IN_ARRAY: return "NO_SPACE_LEFT_IN_ARRAY";
    case MetaIoError::HAS_LEFT_SPACE: return "HAS_LEFT_SPACE";
    case MetaIoError::ARRAY_STACK_IS_EMPTY: return "ARRAY_STACK_IS_EMPTY";
    case MetaIoError::FAIL_READ: return "FAIL_READ";
    case MetaIoError::TYPE_DONT_MATCH: return "TYPE_DONT_MATCH";
    case MetaIoError::DATA_MISSING: return "DATA_MISSING";
    case MetaIoError::GENERIC: return "GENERIC";
    }
    // Values 6, 8 and 9 and anything else print as numbers, the way an unnamed enumerator does.
    static thread_local std::string number;
    // The next unnamed code on this thread overwrites the string, so use or copy the result before
    // then; named codes return lasting literals.
    number = std::to_string(static_cast<int32_t>(err));
    return number.c_str();
}

} // namespace metagen
