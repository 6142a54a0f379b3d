/*
 * Supplies the display texts that ConfBuff nests as view.
 */
#pragma once
// Title and icon of a buff.
#include <string>

#include "game/autogen/MetaClass.h"

namespace game {

class ConfBuffPresenter : public MetaClass<ConfBuffPresenter, metagen::BaseMetaStruct, 153598708u> {
public:
    std::string title;
    std::string icon;

    ConfBuffPresenter() { ConfBuffPresenter::reset(); }

    template <class V>
    void VisitFields(V& v) {
        // Falls back to "buff", not to empty text, so an empty check does not detect a title left
        // out.
        v.Scalar("title", title, "buff");
        v.Scalar("icon", icon, "");
    }
};

} // namespace game
