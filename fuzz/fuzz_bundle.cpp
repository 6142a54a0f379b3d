// Raw bytes as a configuration bundle: load the table, resolve every entry.
#include <cstddef>
#include <cstdint>

#include "FuzzBundle.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet quiet;
    FuzzLoadAndResolve(data, size);
    return 0;
}
