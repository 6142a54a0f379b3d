#pragma once
// A cart skin; path names its template.
#include <string>

#include "game/autogen/ConfInventoryItem.h"

namespace game {

class ConfSkin : public MetaClass<ConfSkin, ConfInventoryItem, 139317904u> {
public:
    std::string path;

    ConfSkin() { ConfSkin::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("path", path, "");
    }
};

} // namespace game
