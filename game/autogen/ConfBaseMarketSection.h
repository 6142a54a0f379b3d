#pragma once
// A market tab and the config id of its shop.
#include <string>

#include "game/autogen/MetaClass.h"

namespace game {

class ConfBaseMarketSection : public MetaClass<ConfBaseMarketSection, metagen::BaseMetaStruct, 226085093u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::string previewPath;
    uint32_t shopProto;

    ConfBaseMarketSection() { ConfBaseMarketSection::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("previewPath", previewPath, "");
        v.Scalar("shopProto", shopProto, 0u);
    }
};

} // namespace game
