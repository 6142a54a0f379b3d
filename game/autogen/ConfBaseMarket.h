/*
 * Holds the market's tabs by value, in list order, together with a purchase confirmation switch
 * that is off by default.
 */
#pragma once
// The market ("@market/market").
#include <vector>

#include "game/autogen/ConfBase.h"
#include "game/autogen/ConfBaseMarketSection.h"

namespace game {

class ConfBaseMarket : public MetaClass<ConfBaseMarket, ConfBase, 187093502u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    bool needPurchaseConfirmation;
    std::vector<ConfBaseMarketSection> sections;

    ConfBaseMarket() { ConfBaseMarket::reset(); }

    // Names just the fields declared here; id and strid belong to ConfBase's own VisitFields,
    // which this one hides.
    template <class V>
    void VisitFields(V& v) {
        v.Scalar("needPurchaseConfirmation", needPurchaseConfirmation, false);
        v.List("sections", sections);
    }
};

} // namespace game
