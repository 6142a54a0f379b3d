#pragma once
#include <stdexcept>

#include "game/metagen/MetaIoError.h"

namespace metagen {

// Ends a sync pass; `err` tells why. The message is the plain default one.
class MetaException : public std::runtime_error {
public:
    explicit MetaException(MetaIoError err);
    MetaIoError err;
};

} // namespace metagen
