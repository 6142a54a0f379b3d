#pragma once
// Makes the view of one market section from "UI/Templates/DefaultSection".
#include <memory>

namespace engine {
class Transform;
}

namespace game {

class BaseMarketSectionUI;
class BaseShop;

class MarketSectionFactory {
public:
    static constexpr const char* SECTION_TEMPLATE_PATH = "UI/Templates/DefaultSection";
    static BaseMarketSectionUI* CreateSection(std::shared_ptr<BaseShop> shop, engine::Transform& parent);
};

} // namespace game
