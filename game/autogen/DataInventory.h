/*
 * Keeps purchased and equipped items in two separate lists of the same entry type, both empty at
 * first.
 */
#pragma once
// Owned and worn items.
#include <vector>

#include "game/autogen/DataItem.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataInventory : public MetaClass<DataInventory, metagen::IMetaStruct, 79433692u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::vector<DataItem> purchased;
    // Holds DataItem values, not pointers into purchased, so a change in one list does not reach
    // the other.
    std::vector<DataItem> equipped;

    DataInventory() { DataInventory::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.List("purchased", purchased);
        v.List("equipped", equipped);
    }
};

} // namespace game
