/*
 * Composes the final text of argument and input/output errors, so code that raises them passes
 * only a name, a detail or an errno value.
 */
#include "engine/core/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace engine {

ArgumentNullException::ArgumentNullException(const std::string& paramName)
    : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName, const std::string& detail)
    : ArgumentException((detail.empty() ? std::string("Specified argument was out of the range of valid values.") : detail) +
                            " (Parameter '" + paramName + "')",
                        paramName) {}

IOException IOException::FromErrno(const std::string& message, int err) {
    int hresult = HRESULT_IO;
    // Code testing the low 16 bits of the result sees 112 (0x70) for a full disk and an exceeded
    // quota alike.
    if (err == ENOSPC || err == EDQUOT) hresult = HRESULT_DISK_FULL;
    return IOException(message + ": " + std::strerror(err), hresult, err);
}

} // namespace engine
