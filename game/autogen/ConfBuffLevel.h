#pragma once
// One level of a buff: its price in coins and its effect value.
#include "game/autogen/MetaClass.h"

namespace game {

class ConfBuffLevel : public MetaClass<ConfBuffLevel, metagen::BaseMetaStruct, 79213680u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t price;
    float value;

    ConfBuffLevel() { ConfBuffLevel::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("price", price, 0u);
        v.Scalar("value", value, 0.0f);
    }
};

} // namespace game
