#pragma once
// The source of a reading pass. Every operation returns NONE on success.
#include <cstdint>
#include <string>

#include "game/metagen/MetaIoError.h"

namespace metagen {

class IDataReader {
public:
    virtual ~IDataReader() = default;
    virtual MetaIoError ReadI32(int32_t& v) = 0;
    virtual MetaIoError ReadU32(uint32_t& v) = 0;
    virtual MetaIoError ReadFloat(float& v) = 0;
    virtual MetaIoError ReadBool(bool& v) = 0;
    virtual MetaIoError ReadString(std::string& v) = 0;
    virtual MetaIoError BeginContainer() = 0;
    // Number of values of the container that the last BeginContainer opened.
    virtual MetaIoError GetContainerSize(int32_t& n) = 0;
    virtual MetaIoError EndContainer() = 0;
};

} // namespace metagen
