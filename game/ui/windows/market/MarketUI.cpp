/*
 * Builds the tabs and section views of a Market and switches between them. OnInit has to run
 * first, since it finds the parents, the tab template and the preview stage that SetMarket works
 * with. SetMarket drops the former build, creates tabs and views in the market's section order,
 * hides them and opens the first. A tap on a tab is turned into an index, and that index pairs the
 * tab with its view. AfterClose closes the views and removes the stage.
 */
#include "game/ui/windows/market/MarketUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/core/Assets.h"
#include "game/economy/Market.h"
#include "game/ui/windows/market/BaseMarketSectionUI.h"
#include "game/ui/windows/market/ItemPreviewStage.h"
#include "game/ui/windows/market/MarketSectionFactory.h"
#include "game/ui/windows/market/ShopTab.h"

namespace game {

ENGINE_COMPONENT(MarketUI, game::Window)

void MarketUI::Reflect(engine::Reflector& r) { r.Field("_previewImage", &MarketUI::_previewImage); }

namespace {
// Depth-first search by name: a child is tested, then everything below it, before its next
// sibling. The first match wins, and the root itself is not tested.
engine::GameObject* Descendant(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* c : root.GetTransform().Children()) {
        if (c->GetGameObject().Name() == name) return &c->GetGameObject();
        if (engine::GameObject* found = Descendant(c->GetGameObject(), name)) return found;
    }
    return nullptr;
}
} // namespace

void MarketUI::OnInit() {
    _shopParent = Descendant(GetGameObject(), "SubWindowsContainer");
    _tabsParent = Descendant(GetGameObject(), "TabsContainer");
    if (_tabsParent && !_tabsParent->GetTransform().Children().empty()) {
        _tabUITemplate = _tabsParent->GetTransform().Children().front()->GetGameObject().GetComponent<ShopTab>();
        // The pattern for the tabs stays hidden; CreateSections switches each copy on.
        if (_tabUITemplate) _tabUITemplate->GetGameObject().SetActive(false);
    }
    if (engine::GameObject* close = Descendant(GetGameObject(), "CloseButton")) _closeButton = close->GetComponent<engine::Button>();
    _previewContainer = ItemPreviewStage::Create();
    if (_previewImage) _previewContainer->ShowIn(*_previewImage);
    if (_closeButton) _closeButton->OnClick.Add([this] { Close(); });
    OnClose.Add(this, &MarketUI::AfterClose);
}

void MarketUI::SetMarket(std::shared_ptr<Market> market) {
    Clear();
    _market = std::move(market);
    CreateSections();
    if (_previewContainer)
        for (BaseMarketSectionUI* s : _sections) s->SetPreviewContainer(_previewContainer->GetGameObject().GetTransform());
    // Tabs and views all start hidden, so the first section opens from a known state. With no
    // sections, index 0 is out of range and _activeSection stays -1.
    HideAllSections();
    SetActiveSection(0);
}

void MarketUI::CreateSections() {
    if (!_market) return;
    // The click action outlives this call, so it holds a Ref that is tested at the tap instead of
    // a bare pointer.
    engine::Ref<MarketUI> self(this);
    for (const Market::MarketSection& section : _market->Sections()) {
        // Tabs are optional: without a template or a parent for them the views are still built and
        // _tabs stays empty. OpenSection and HideSection therefore test the tab index apart from
        // the section index.
        if (_tabUITemplate && _tabsParent) {
            ShopTab* tab = Assets::Create<ShopTab>(_tabUITemplate.Get());
            tab->GetGameObject().GetTransform().SetParent(&_tabsParent->GetTransform(), false);
            tab->GetGameObject().SetName("Tab" + std::to_string(_tabs.size() + 1));
            tab->Init();
            tab->SetClickAction([self](ShopTab* t) {
                if (self) self->OpenSection(t);
            });
            tab->GetGameObject().SetActive(true);
            tab->SetSpriteFromPath(section.PreviewPath);
            _tabs.push_back(tab);
        }
        engine::Transform& parent = _shopParent ? _shopParent->GetTransform() : GetGameObject().GetTransform();
        BaseMarketSectionUI* view = MarketSectionFactory::CreateSection(section.Shop, parent);
        view->GetGameObject().SetName("Section" + std::to_string(_sections.size() + 1));
        view->NeedPurchaseConfirmation = _market->ConfirmationForPurchase();
        view->GetGameObject().SetActive(true);
        _sections.push_back(view);
    }
}

void MarketUI::SetActiveSection(int index) {
    // A repeated index does nothing, so a tap on the current tab does not open its view again.
    // Going from 0 to 2 hides 0, opens 2 and then stores 2; after Clear the index is -1 and there
    // is nothing to hide.
    if (index == _activeSection || index < 0 || index >= SectionsCount()) return;
    if (_activeSection >= 0) HideSection(_activeSection);
    OpenSection(index);
    _activeSection = index;
}

void MarketUI::OpenSection(ShopTab* tab) {
    auto it = std::find(_tabs.begin(), _tabs.end(), tab);
    if (it != _tabs.end()) SetActiveSection(static_cast<int>(it - _tabs.begin()));
}

// Lights the tab and opens the view but leaves _activeSection alone; SetActiveSection is the call
// that also hides the former section and records the new one.
void MarketUI::OpenSection(int index) {
    if (index < 0 || index >= SectionsCount()) return;
    if (index < static_cast<int>(_tabs.size())) _tabs[static_cast<size_t>(index)]->SetActiveState(true);
    _sections[static_cast<size_t>(index)]->Open();
}

void MarketUI::HideSection(int index) {
    if (index < 0 || index >= SectionsCount()) return;
    if (index < static_cast<int>(_tabs.size())) _tabs[static_cast<size_t>(index)]->SetActiveState(false);
    _sections[static_cast<size_t>(index)]->Hide();
}

void MarketUI::HideAllSections() {
    for (int i = 0; i < SectionsCount(); ++i) HideSection(i);
}

// Whatever a former opening built goes first: a second press of the shop
// control while the market is up shows one market, not two on top of another.
void MarketUI::Clear() {
    for (BaseMarketSectionUI* s : _sections) {
        // A view is closed while its object still exists. The lists are emptied below, so no
        // pointer to a destroyed tab or view stays in them.
        s->Close();
        engine::World::Destroy(&s->GetGameObject());
    }
    for (ShopTab* t : _tabs) engine::World::Destroy(&t->GetGameObject());
    _sections.clear();
    _tabs.clear();
    _activeSection = -1;
}

void MarketUI::AfterClose(Window*) {
    OnClose.RemoveOwner(this);
    for (BaseMarketSectionUI* s : _sections) s->Close();
    // The stage was created on its own and never put under the window here, so it is destroyed
    // explicitly.
    if (ItemPreviewStage* stage = _previewContainer.Get()) engine::World::Destroy(&stage->GetGameObject());
    _previewContainer = nullptr;
}

} // namespace game
