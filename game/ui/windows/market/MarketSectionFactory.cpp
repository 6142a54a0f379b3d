/*
 * Copies the section template under a parent, adds the view component to the copy, and runs Init
 * before SetShop hands it the shop.
 */
#include "game/ui/windows/market/MarketSectionFactory.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/core/Assets.h"
#include "game/economy/BaseShop.h"
#include "game/ui/windows/market/BaseMarketSectionUI.h"

namespace game {

BaseMarketSectionUI* MarketSectionFactory::CreateSection(std::shared_ptr<BaseShop> shop, engine::Transform& parent) {
    // Checked first, so that a refused call leaves no half-built section in the scene.
    if (!shop) throw engine::Exception("Doesn't have shop for config ");
    engine::GameObject* go = Assets::Create<engine::GameObject>(SECTION_TEMPLATE_PATH);
    go->GetTransform().SetParent(&parent, false);
    auto* section = go->AddComponent<BaseMarketSectionUI>();
    section->Init();
    section->SetShop(std::move(shop));
    return section;
}

} // namespace game
