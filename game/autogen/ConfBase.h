/*
 * Gives a configuration entry its numeric id and its text id, both handled as visited fields with
 * defaults.
 */
#pragma once
// Root of every configuration entry.
#include <string>

#include "game/autogen/MetaClass.h"

namespace game {

class ConfBase : public MetaClass<ConfBase, metagen::BaseMetaStruct, 176178415u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    uint32_t id;
    std::string strid;

    // The qualified call picks this class's own reset; id has no initializer, so it relies on
    // this.
    ConfBase() { ConfBase::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("id", id, 0u);
        v.Scalar("strid", strid, "");
    }
};

} // namespace game
