#pragma once
// Result of every reader and writer operation of the sync framework.
#include <cstdint>

namespace metagen {

enum class MetaIoError : int32_t {
    NONE = 0,
    NO_SPACE_LEFT_IN_ARRAY = 1,
    HAS_LEFT_SPACE = 2,
    ARRAY_STACK_IS_EMPTY = 3,
    FAIL_READ = 4,
    TYPE_DONT_MATCH = 5,
    DATA_MISSING = 7,
    GENERIC = 10,
};

// The enumerator's name ("DATA_MISSING"), or its number for values outside the list.
const char* MetaIoErrorName(MetaIoError err);

} // namespace metagen
