#pragma once
// Every structure the game stores or ships: one syncFields serves both passes.
#include <cstdint>

namespace metagen {

class MetaSyncContext;

class IMetaStruct {
public:
    virtual ~IMetaStruct() = default;
    virtual uint32_t CLASS_ID() const = 0;
    // Values that syncFields produces, inherited fields included.
    virtual int32_t getFieldsCount() const = 0;
    // The same when a mask is in use.
    virtual int32_t getWritableFieldsCount() const = 0;
    virtual void syncFields(const MetaSyncContext& ctx) = 0;
    // Every field to its default; lists emptied, nested structures created and reset.
    virtual void reset() = 0;
};

} // namespace metagen
