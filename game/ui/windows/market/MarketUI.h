#pragma once
// The market window: a row of tabs, one per section, one section view per
// shop, a 3D preview of the selected offer and a close control. Each opening
// builds new tabs, sections, pages and previewers from the market it is given.
#include <memory>
#include <vector>

#include "game/ui/framework/Window.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Transform;
} // namespace engine

namespace game {

class BaseMarketSectionUI;
class ItemPreviewStage;
class Market;
class ShopTab;

class MarketUI : public Window {
    ENGINE_TYPE(MarketUI)
public:
    static void Reflect(engine::Reflector& r);

    bool NeedShowBackground() const override { return true; }

    void SetMarket(std::shared_ptr<Market> market);
    void OpenSection(int index);
    void OpenSection(ShopTab* tab);
    void SetActiveSection(int index);
    void HideSection(int index);
    void HideAllSections();
    void CreateSections();
    void Clear();

    const std::shared_ptr<Market>& GetMarket() const { return _market; }
    int SectionsCount() const { return static_cast<int>(_sections.size()); }
    int ActiveSection() const { return _activeSection; }
    const std::vector<ShopTab*>& Tabs() const { return _tabs; }
    const std::vector<BaseMarketSectionUI*>& Sections() const { return _sections; }
    engine::Button* CloseButton() const { return _closeButton.Get(); }
    ItemPreviewStage* PreviewContainer() const { return _previewContainer.Get(); }

protected:
    void OnInit() override;

private:
    void AfterClose(Window*);

    engine::Ref<engine::GameObject> _shopParent;
    engine::Ref<engine::GameObject> _tabsParent;
    engine::Ref<ShopTab> _tabUITemplate;
    engine::Ref<ItemPreviewStage> _previewContainer;
    engine::Ref<engine::RawImage> _previewImage;
    engine::Ref<engine::Button> _closeButton;
    std::vector<ShopTab*> _tabs;
    std::vector<BaseMarketSectionUI*> _sections;
    std::shared_ptr<Market> _market;
    int _activeSection = -1;
};

} // namespace game
