#pragma once
// The market window. Only what the main window needs to open it is here;
// its pages, tiles and previews come with the market screens.
#include <memory>

#include "game/ui/framework/Window.h"

namespace game {

class Market;

class MarketUI : public Window {
    ENGINE_TYPE(MarketUI)
public:
    static void Reflect(engine::Reflector&) {}
    void SetMarket(std::shared_ptr<Market> market) { _market = std::move(market); }
    const std::shared_ptr<Market>& GetMarket() const { return _market; }

private:
    std::shared_ptr<Market> _market;
};

} // namespace game
