#pragma once
// The market: sections, each with its tab picture and one shop. Rebuilt from
// the configuration each time the market window opens.
#include <memory>
#include <string>
#include <vector>

#include "game/autogen/ConfBaseMarket.h"
#include "game/economy/BaseShop.h"

namespace game {

class Market {
public:
    struct MarketSection {
        std::string PreviewPath;
        std::shared_ptr<BaseShop> Shop;
    };
    explicit Market(const std::string& confPath);
    explicit Market(uint32_t confId);
    bool ConfirmationForPurchase() const { return _conf->needPurchaseConfirmation; }
    const std::vector<MarketSection>& Sections() const { return _sections; }

private:
    void Build();
    std::shared_ptr<ConfBaseMarket> _conf;
    std::vector<MarketSection> _sections;
};

} // namespace game
