#pragma once
// The sink of a writing pass. A container is announced with its exact number of values.
#include <cstdint>
#include <string_view>

#include "game/metagen/MetaIoError.h"

namespace metagen {

class IDataWriter {
public:
    virtual ~IDataWriter() = default;
    virtual MetaIoError WriteI32(int32_t v) = 0;
    virtual MetaIoError WriteU32(uint32_t v) = 0;
    virtual MetaIoError WriteFloat(float v) = 0;
    virtual MetaIoError WriteBool(bool v) = 0;
    virtual MetaIoError WriteString(std::string_view v) = 0;
    virtual MetaIoError BeginContainer(int32_t len) = 0;
    virtual MetaIoError EndContainer() = 0;
};

} // namespace metagen
