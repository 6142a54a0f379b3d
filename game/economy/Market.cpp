/*
 * Turns a market configuration, found by path or id, into sections in the configured order, making
 * one shop for each.
 */
#include "game/economy/Market.h"

#include "game/config/ConfigsLocator.h"

namespace game {

Market::Market(const std::string& confPath) : _conf(ConfigsLocator::Get().Get<ConfBaseMarket>(confPath)) { Build(); }
Market::Market(uint32_t confId) : _conf(ConfigsLocator::Get().Get<ConfBaseMarket>(confId)) { Build(); }

// Reads _conf, so both constructors set it first.
void Market::Build() {
    for (const ConfBaseMarketSection& s : _conf->sections)
        _sections.push_back({s.previewPath, std::shared_ptr<BaseShop>(ShopFactory::CreateShop(s.shopProto))});
}

} // namespace game
