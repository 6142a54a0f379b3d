#pragma once
#include "game/metagen/IMetaStruct.h"

namespace metagen {

// Root of the reference-type structures: no id, no fields.
class BaseMetaStruct : public IMetaStruct {
public:
    uint32_t CLASS_ID() const override { return 0; }
    int32_t getFieldsCount() const override { return 0; }
    int32_t getWritableFieldsCount() const override { return 0; }
    void reset() override {}
    void syncFields(const MetaSyncContext&) override {}
};

} // namespace metagen
