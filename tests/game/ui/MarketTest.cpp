// The market as the player meets it: the shipped templates and balance data,
// opened from the main window's shop control and driven by taps, frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autogen/AllStructures.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/BaseShop.h"
#include "game/economy/EnumHelper.h"
#include "game/economy/Market.h"
#include "game/economy/Save.h"
#include "game/gameplay/player/CartSkin.h"
#include "game/level/GameSettings.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/market/BaseItemPreviewer.h"
#include "game/ui/windows/market/BaseMarketSectionUI.h"
#include "game/ui/windows/market/ConfirmationWindow.h"
#include "game/ui/windows/market/FactorySectionItemPreview.h"
#include "game/ui/windows/market/ItemPreviewStage.h"
#include "game/ui/windows/market/MarketSectionFactory.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/market/ShopItemUI.h"
#include "game/ui/windows/market/ShopPageUI.h"
#include "game/ui/windows/market/ShopTab.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;

namespace {

// Drives the market through whole purchases on the shipped balance data and checks coins,
// inventory, tiles and windows after each step. SetUp opens the screens and loads the configs, and
// OpenMarket then goes through the main window to the shop. Tests act either by Tap, which sends
// pointer events and runs frames, or by Answers, which calls a section directly and runs none.
// Coins and owned skins live in the shared Save, so the steps within a test build on each other
// and their order matters.
class MarketTest : public testing_support::EngineTest {
protected:
    WindowsController* W = nullptr;
    Configs _configs;

    // The order matters: the game settings are read from the configs, so the bundle has to be
    // loaded first. Loading a fresh DataGame puts the progress back to that of a new game.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ScreensSetup::Open(W);
        auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
        ConfigsLocator::Set(&_configs);
        ASSERT_TRUE(_configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes()))));
        GameSettings::Load(_configs.Get<ConfGameLevels>("@game_levels"), _configs.Get<ConfGameBuffs>("@game_buffs"));
        DataGame fresh;
        Save::Progress().Load(fresh);
    }
    // Takes things down in the reverse order: the screens close while the configs can still be
    // found, and only then is the locator cleared.
    void TearDown() override {
        GameSettings::Reset();
        testing_support::ScreensSetup::Close();
        ConfigsLocator::Set(nullptr);
        EngineTest::TearDown();
    }

    static engine::Vector2 Centre(engine::Component& c) {
        auto k = c.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the
        // rectangle.
        return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
    }
    // Press and release get a frame each, so the UI sees two separate events. The centre is worked
    // out again for the release, because the element may have moved or scaled in between.
    void Tap(engine::Component& c) {
        engine::Input::InjectPointerDown(Centre(c));
        Frame();
        engine::Input::InjectPointerUp(Centre(c));
        Frame();
    }
    void Tap(ShopItemUI& tile) { Tap(*tile.GetButton()); }
    // Sixty frames make a second, so 0.6 s runs 36 frames. Adding a half rounds to the nearest
    // frame where the cast alone would cut off the fraction.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    static uint32_t Coins() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN); }
    // Sets the amount outright, whatever was there before, so a test can also lower the coins
    // between two cases.
    static void SetCoins(uint32_t n) { Save::Inventory().SetOrCreatePurchasedItem(EnumHelper::COIN_ID, n); }
    uint32_t Id(const char* strid) { return _configs.Get<ConfInventoryItem>(strid)->id; }

    // The market as the shop control opens it, shown and settled.
    MarketUI* OpenMarket() {
        auto* main = W->ShowWindow<MainWindow>();
        Frames(2);
        Tap(*main->ShopButton());
        // Waits out the opening animation, so that later taps hit controls at their final places.
        Seconds(0.6f);
        return W->GetWindow<MarketUI>();
    }
    // Finds a tile by its object name, which is the offer's name after "Offer:". An unknown name
    // gives null, and most callers dereference the result at once.
    static ShopItemUI* Tile(BaseMarketSectionUI& s, const std::string& name) {
        for (ShopItemUI* t : s.Items())
            if (t->GetGameObject().Name() == name) return t;
        return nullptr;
    }
    // Taps on a tile; the answers land in `answers`, also those given later.
    std::vector<EnumClickResult> answers;
    // The taps all fall in one frame. The returned copy holds the answers given during the calls;
    // one that waits for the confirmation arrives later and shows up in the member only. The list
    // is a member because the callbacks outlive this call.
    std::vector<EnumClickResult> Answers(BaseMarketSectionUI& s, ShopItemUI& tile, int taps) {
        answers.clear();
        for (int i = 0; i < taps; ++i) s.OnItemClick(*tile.ItemConf(), [this](EnumClickResult r) { answers.push_back(r); });
        return answers;
    }
};

TEST_F(MarketTest, ShopControlOpensTabsSectionsAndSelectsTheWornSkin) {
    MarketUI* market = OpenMarket();
    ASSERT_NE(market, nullptr);
    ASSERT_TRUE(market->IsVisible());
    ASSERT_EQ(market->SectionsCount(), 2);
    ASSERT_EQ(market->Tabs().size(), 2u);
    EXPECT_EQ(market->Tabs()[0]->GetGameObject().Name(), "Tab1");
    EXPECT_EQ(market->Tabs()[1]->GetGameObject().Name(), "Tab2");
    EXPECT_TRUE(market->Tabs()[0]->IsActiveLook());
    EXPECT_FALSE(market->Tabs()[1]->IsActiveLook());
    ASSERT_NE(market->Tabs()[0]->Icon()->GetSprite(), nullptr);

    BaseMarketSectionUI& skins = *market->Sections()[0];
    ASSERT_EQ(skins.Pages().size(), 1u); // nine skins fill one page, three lines of three
    EXPECT_EQ(skins.Pages()[0]->BusySlotsCount(), 9);
    EXPECT_EQ(skins.Pages()[0]->LinesCount(), 3);
    ASSERT_NE(Tile(skins, "Offer:classic_red"), nullptr);
    ASSERT_NE(Tile(skins, "Offer:neon"), nullptr);
    // Nothing worn: the first offer is selected and previewed.
    EXPECT_TRUE(Tile(skins, "Offer:classic_red")->IsSelected());
    ASSERT_NE(skins.ItemPreviewer(), nullptr);
    ASSERT_NE(skins.ItemPreviewer()->PreviewObject(), nullptr);
    // The previewer hangs under the market's preview stage and not under its section, which is why
    // hiding a section has to switch its preview object off separately.
    EXPECT_EQ(skins.ItemPreviewer()->GetGameObject().GetTransform().Parent(), &market->PreviewContainer()->GetGameObject().GetTransform());

    // A worn skin shows as the selection of the next opening.
    Save::Inventory().AddPurchaseItem(Id("@skins/ocean"), 1);
    Save::Inventory().TryEquipItem(Id("@skins/ocean"));
    market->SetMarket(std::make_shared<Market>(MainWindow::MARKET_CONFIG));
    ASSERT_EQ(market->Tabs().size(), 2u); // rebuilt, not stacked
    // The reference skins belongs to the section built before SetMarket, so the section is fetched
    // again.
    BaseMarketSectionUI& again = *market->Sections()[0];
    EXPECT_TRUE(Tile(again, "Offer:ocean")->IsSelected());
    EXPECT_FALSE(Tile(again, "Offer:classic_red")->IsSelected());
    Frames(2);

    // The second tab opens the packs and hides the skins with their preview.
    Tap(*market->Tabs()[1]->GetButton());
    EXPECT_EQ(market->ActiveSection(), 1);
    EXPECT_TRUE(market->Tabs()[1]->IsActiveLook());
    EXPECT_FALSE(market->Tabs()[0]->IsActiveLook());
    BaseMarketSectionUI& packs = *market->Sections()[1];
    EXPECT_TRUE(packs.GetGameObject().ActiveSelf());
    EXPECT_FALSE(again.GetGameObject().ActiveSelf());
    // The stage is shared by both sections: without this the cart and the key pack would stand in
    // the same picture.
    EXPECT_FALSE(again.ItemPreviewer()->PreviewObject()->ActiveSelf());
    EXPECT_TRUE(packs.ItemPreviewer()->PreviewObject()->ActiveSelf());
    for (const char* name : {"Offer:key_1", "Offer:key_3", "Offer:key_10"}) EXPECT_NE(Tile(packs, name), nullptr) << name;

    // Closing takes the previews and their stage with it.
    engine::Ref<ItemPreviewStage> stage = market->PreviewContainer();
    Tap(*market->CloseButton());
    Seconds(1.f);
    EXPECT_FALSE(stage);
    EXPECT_EQ(W->GetWindow<MarketUI>(), nullptr);
}

TEST_F(MarketTest, FirstTapSelectsSecondTapBuysWithOrWithoutConfirmation) {
    // The coins run through the whole test: 1000, less 250 for mint is 750, less 400 for lemon is
    // 350.
    SetCoins(1000);
    MarketUI* market = OpenMarket();
    BaseMarketSectionUI& skins = *market->Sections()[0];
    ShopItemUI& mint = *Tile(skins, "Offer:mint");
    EXPECT_EQ(mint.BackgroundShown(), UIItemShopState::NotPurchased);
    EXPECT_TRUE(mint.PriceShown());
    EXPECT_EQ(mint.PriceText()->GetText(), "250");

    // Without confirmation: select, then buy and wear.
    skins.NeedPurchaseConfirmation = false;
    // Selecting is answered with None, the same answer as a tap that has no effect, so the
    // selection and the coins are checked as well.
    EXPECT_EQ(Answers(skins, mint, 1), std::vector<EnumClickResult>{EnumClickResult::None});
    EXPECT_TRUE(mint.IsSelected());
    EXPECT_EQ(Coins(), 1000u);
    EXPECT_EQ(Answers(skins, mint, 1), std::vector<EnumClickResult>{EnumClickResult::Purchased});
    EXPECT_EQ(Coins(), 750u);
    EXPECT_TRUE(Save::Inventory().IsEquippedItem(Id("@skins/mint")));
    EXPECT_EQ(mint.BackgroundShown(), UIItemShopState::Equipment);
    EXPECT_FALSE(mint.PriceShown());
    // A third tap on the worn offer does nothing.
    EXPECT_EQ(Answers(skins, mint, 1), std::vector<EnumClickResult>{EnumClickResult::None});
    EXPECT_EQ(Coins(), 750u);

    // With confirmation (as shipped): the second tap asks; taps while it asks buy nothing.
    skins.NeedPurchaseConfirmation = true;
    ShopItemUI& lemon = *Tile(skins, "Offer:lemon");
    // These taps go through the tile's button and not through Answers, so the path from the
    // pointer to the confirmation is covered too.
    Tap(lemon);
    Tap(lemon);
    auto* confirm = W->GetWindow<ConfirmationWindow>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsVisible());
    EXPECT_EQ(confirm->ZOrder(), -6);
    EXPECT_EQ(confirm->PriceText()->GetText(), "400");
    EXPECT_NE(confirm->Picture()->GetSprite(), nullptr);
    EXPECT_EQ(Coins(), 750u);
    EXPECT_TRUE(skins.AwaitsConfirmation());
    // Taps in the same frame while it asks, on it and on another (owned) tile: nothing changes.
    std::vector<EnumClickResult> meanwhile = Answers(skins, lemon, 2);
    EXPECT_EQ(meanwhile, (std::vector<EnumClickResult>{EnumClickResult::None, EnumClickResult::None}));
    // Mint is owned but not worn once lemon is bought, and a tap on it then answers Equipped.
    // While the question is open even an owned tile answers None, and lemon stays selected.
    EXPECT_EQ(Answers(skins, mint, 1), std::vector<EnumClickResult>{EnumClickResult::None});
    EXPECT_TRUE(lemon.IsSelected());
    EXPECT_TRUE(Save::Inventory().IsEquippedItem(Id("@skins/mint")));
    Seconds(0.6f);

    // Two fast taps on buy make one purchase; the counter at the top follows.
    auto* counter = W->ShowWindow<CoinsCounterWindow>();
    Seconds(0.6f);
    EXPECT_EQ(counter->CoinsLabel()->GetText(), "750");
    // Both clicks come in the same frame, before the window has had time to close. One lemon in
    // the inventory and 350 coins show that the second click had no effect.
    confirm->BuyButtonClick();
    confirm->BuyButtonClick();
    EXPECT_EQ(Coins(), 350u);
    EXPECT_EQ(Save::Inventory().GetItemAmount(Id("@skins/lemon")), 1u);
    EXPECT_TRUE(Save::Inventory().IsEquippedItem(Id("@skins/lemon")));
    EXPECT_FALSE(Save::Inventory().IsEquippedItem(Id("@skins/mint")));
    // Gives the counter time to count down from 750 and the confirmation time to close and be
    // destroyed.
    Seconds(1.f);
    EXPECT_EQ(counter->CoinsLabel()->GetText(), "350");
    EXPECT_EQ(W->GetWindow<ConfirmationWindow>(), nullptr);
    EXPECT_FALSE(skins.AwaitsConfirmation());
    EXPECT_EQ(lemon.BackgroundShown(), UIItemShopState::Equipment);
    // Wearing lemon takes mint off but leaves it owned, so its background falls back to the
    // purchased one.
    EXPECT_EQ(mint.BackgroundShown(), UIItemShopState::Purchased);

    // An owned offer that is not selected is worn on the first tap.
    EXPECT_EQ(Answers(skins, mint, 1), std::vector<EnumClickResult>{EnumClickResult::Equipped});
    EXPECT_TRUE(Save::Inventory().IsEquippedItem(Id("@skins/mint")));
    EXPECT_EQ(Coins(), 350u);
}

TEST_F(MarketTest, ShortCoinsShakeAndAnUnansweredConfirmationBuysNothing) {
    SetCoins(300);
    MarketUI* market = OpenMarket();
    BaseMarketSectionUI& skins = *market->Sections()[0];

    // Above the player's coins: a shake, never a purchase, never the confirmation.
    ShopItemUI& gold = *Tile(skins, "Offer:gold");
    // Taken before the first click, while the tile is still at rest.
    const engine::Vector2 home = gold.GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition();
    gold.Click();
    gold.Click();
    EXPECT_TRUE(gold.IsShaking());
    EXPECT_EQ(W->GetWindow<ConfirmationWindow>(), nullptr);
    // Five frames into the shake the tile may be off its place. If the next shake took that
    // position as its start, the tile would end there and the exact comparison below would fail.
    Frames(5);
    gold.Click(); // a shake on a shake ends where the tile lives
    Seconds(0.7f);
    EXPECT_FALSE(gold.IsShaking());
    EXPECT_EQ(gold.GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition(), home);
    EXPECT_EQ(Coins(), 300u);
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(Id("@skins/gold")));

    // The confirmation's close control answers None.
    ShopItemUI& mint = *Tile(skins, "Offer:mint");
    // The first tap selects mint and answers None at once; the second opens the confirmation and
    // has no answer yet. Closing the confirmation gives the second None, which makes the two
    // expected below.
    Answers(skins, mint, 2);
    auto* confirm = W->GetWindow<ConfirmationWindow>();
    ASSERT_NE(confirm, nullptr);
    Seconds(0.6f);
    Tap(*confirm->CloseButton());
    EXPECT_EQ(answers, (std::vector<EnumClickResult>{EnumClickResult::None, EnumClickResult::None}));
    EXPECT_EQ(Coins(), 300u);
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(Id("@skins/mint")));
    Seconds(1.f);

    // Closing the market while it asks: the confirmation goes too, nothing is
    // bought, and no window is left on the screen.
    Answers(skins, mint, 1);
    confirm = W->GetWindow<ConfirmationWindow>();
    ASSERT_NE(confirm, nullptr);
    // Watches the confirmation itself: closing the market has to destroy it, not just hide it.
    engine::Ref<ConfirmationWindow> asked(confirm);
    market->Close();
    Seconds(1.f);
    EXPECT_FALSE(asked);
    EXPECT_EQ(W->GetWindow<MarketUI>(), nullptr);
    EXPECT_EQ(W->GetVisibleStack().size(), 1u); // the main window, as before the market
    EXPECT_TRUE(W->IsWindowVisible<MainWindow>());
    EXPECT_EQ(Coins(), 300u);
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(Id("@skins/mint")));
    // The waiting callback is still answered, exactly once, when the market goes away under it.
    EXPECT_EQ(answers, std::vector<EnumClickResult>{EnumClickResult::None});
}

TEST_F(MarketTest, AffordableLockedOffersArePreviewedShaded) {
    SetCoins(200);
    MarketUI* market = OpenMarket();
    BaseMarketSectionUI& skins = *market->Sections()[0];
    BaseItemPreviewer& previewer = *skins.ItemPreviewer();
    // True when every renderer of the preview has the shade material; one part in its own paint is
    // enough for false. It reads the preview object at each call, because ChangeItem may replace
    // it.
    auto shaded = [&] {
        for (engine::Renderer* r : previewer.PreviewObject()->GetComponentsInChildren<engine::Renderer>(true))
            if (r->SharedMaterial() != engine::Resources::LoadShared<engine::Material>(BaseItemPreviewer::SHADE_MATERIAL_PATH)) return false;
        return true;
    };
    struct Case {
        const char* tile;
        uint32_t coins;
        bool owned;
        bool shade;
    };
    // Shading needs an offer that is both affordable and not owned. Red is shaded at 200 coins but
    // not at 149, and lemon at 400 is out of reach. The owned case comes last because the purchase
    // stays in the inventory and would unshade red in a case after it.
    for (const Case& c : {Case{"Offer:classic_red", 200, false, true}, Case{"Offer:classic_red", 149, false, false},
                          Case{"Offer:lemon", 200, false, false}, Case{"Offer:classic_red", 200, true, false}}) {
        SetCoins(c.coins);
        const ConfBaseShopItem& offer = *Tile(skins, c.tile)->ItemConf();
        if (c.owned) Save::Inventory().AddPurchaseItem(offer.itemAmount.protoId, 1);
        EXPECT_EQ(skins.NeedShadedItem(offer), c.shade) << c.tile << " " << c.coins;
        // The section decides about the shading and the previewer only carries it out, so the two
        // are checked separately.
        previewer.ChangeItem(offer, skins.NeedShadedItem(offer));
        EXPECT_EQ(shaded(), c.shade) << c.tile << " " << c.coins;
        EXPECT_EQ(previewer.IsShaded(), c.shade);
    }
}

TEST_F(MarketTest, TenOffersMakeTwoPagesAndSelectionDoesNotRestartItsScale) {
    // Works on a copy of the shop, so the tenth offer does not end up in the loaded config. The
    // offers themselves are still shared with it.
    auto conf = std::make_shared<ConfBaseShop>(*_configs.Get<ConfBaseShop>("@shops/skins"));
    conf->confItems.push_back(_configs.Get<ConfBaseShop>("@shops/consumables")->confItems[0]);
    auto* parent = engine::GameObject::Create("Parent");
    // Builds the section under a bare object, without a market window. A page holds nine tiles, so
    // ten offers leave one tile on a line of its own on the second page.
    BaseMarketSectionUI* section = MarketSectionFactory::CreateSection(std::make_shared<BaseShop>(conf), parent->GetTransform());
    ASSERT_EQ(section->Pages().size(), 2u);
    EXPECT_EQ(section->Pages()[0]->BusySlotsCount(), 9);
    EXPECT_EQ(section->Pages()[0]->LinesCount(), 3);
    EXPECT_EQ(section->Pages()[1]->BusySlotsCount(), 1);
    EXPECT_EQ(section->Pages()[1]->LinesCount(), 1);
    EXPECT_FALSE(section->Pages()[0]->CanAddItem());
    EXPECT_EQ(section->Items().size(), 10u);

    ShopItemUI& tile = *section->Items()[0];
    tile.Selected();
    Frames(5);
    const float mid = tile.GetGameObject().GetTransform().LocalScale().x;
    EXPECT_GT(mid, 1.f);
    // Fifteen frames after the first call the scale must be complete. Had this call started it
    // over, just ten of them would count.
    tile.Selected(); // already selected: its scale goes on, not from the start
    Frames(10);
    EXPECT_FLOAT_EQ(tile.GetGameObject().GetTransform().LocalScale().x, ShopItemUI::SELECTED_SCALE);
    uint32_t id = 0;
    EXPECT_TRUE(section->Pages()[0]->TryGetSelectedItemId(id));
    EXPECT_EQ(id, tile.ItemConf()->itemAmount.protoId);
    // A page without the selection also resets the output: id still held the first page's item and
    // must now read 0.
    EXPECT_FALSE(section->Pages()[1]->TryGetSelectedItemId(id));
    EXPECT_EQ(id, 0u);

    try {
        MarketSectionFactory::CreateSection(nullptr, parent->GetTransform());
        FAIL();
    } catch (const engine::Exception& e) {
        // With no shop there is no name to add, so the expected text ends in a space, and the
        // comparison needs it.
        EXPECT_STREQ(e.what(), "Doesn't have shop for config ");
    }
}

TEST_F(MarketTest, PreviewersRefuseWhatTheyCannotShow) {
    auto* stage = ItemPreviewStage::Create();
    BaseItemPreviewer* skin = FactorySectionItemPreview::CreateItemPreview(EnumShopType::SKIN);
    EXPECT_EQ(skin->GetGameObject().Name(), "SkinPreview");
    skin->GetGameObject().GetTransform().SetParent(&stage->GetGameObject().GetTransform(), false);
    skin->ChangeItem(*_configs.Get<ConfBaseShop>("@shops/skins")->confItems[1], false);
    // Remembered to show that a refused item leaves the preview as it was: the type has to be
    // checked before the old model is removed.
    engine::GameObject* model = skin->PreviewObject();
    ASSERT_NE(model, nullptr);
    try {
        skin->ChangeItem(*_configs.Get<ConfBaseShop>("@shops/consumables")->confItems[0], false);
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "SkinShopItemPreviewer: invalid type for item config game.ConfBaseShopItem");
    }
    EXPECT_EQ(skin->PreviewObject(), model); // the old model stays

    EXPECT_EQ(FactorySectionItemPreview::CreateItemPreview(EnumShopType::CONSUMABLE)->GetGameObject().Name(), "ConsumablePreview");
    try {
        // Animations have no previewer, and the factory throws instead of returning null, so
        // callers need no check for it.
        FactorySectionItemPreview::CreateItemPreview(EnumShopType::ANIMATION);
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Doesn't have item preview for shop type ANIMATION");
    }
    // Each stage draws into a texture of its own.
    auto* other = ItemPreviewStage::Create();
    EXPECT_NE(other->Texture(), stage->Texture());
    EXPECT_NE(other->GetGameObject().GetTransform().Position(), stage->GetGameObject().GetTransform().Position());
}

TEST_F(MarketTest, ItemRewardWindowPreviewsTheItemUnshadedAndDropsItsStageOnClose) {
    // With this many coins an item not yet owned would be shaded in the market. The reward window
    // has to show it in its own paint all the same.
    SetCoins(100000);
    auto* w = W->GetOrCreateWindow<ItemRewardWindow>();
    ASSERT_NE(w, nullptr);
    auto rewards = _configs.Get<ConfLevelItemRewards>("@level_rewards/items");
    // The item is set before the window is shown, so the preview is in place when it opens.
    w->SetItem(rewards->items[0]);
    w->Show();
    Seconds(0.6f);
    ASSERT_NE(w->ItemPreviewer(), nullptr);
    EXPECT_EQ(w->ItemPreviewer()->GetGameObject().Name(), "SkinPreview");
    ASSERT_NE(w->ItemPreviewer()->PreviewObject(), nullptr);
    EXPECT_FALSE(w->ItemPreviewer()->IsShaded());
    engine::Ref<BaseItemPreviewer> first = w->ItemPreviewer();
    w->SetItem(rewards->items[1]); // the same previewer shows the next item
    EXPECT_EQ(w->ItemPreviewer(), first.Get());
    // Taken before closing, as the window can no longer be asked for its stage once it is
    // destroyed.
    engine::Ref<ItemPreviewStage> stage = w->PreviewContainer();
    w->Close();
    Seconds(1.f);
    EXPECT_FALSE(stage);
}

// The runner's cart wears the worn skin: at once, in every run, and the
// default cart when none is worn or its template is missing.
TEST_F(MarketTest, TheCartShowsTheWornSkinAtOnce) {
    auto* player = Assets::Create<engine::GameObject>("Gameplay/PlayerCharacter");
    auto* skin = player->GetComponentInChildren<CartSkin>();
    ASSERT_NE(skin, nullptr);
    // The cart compares the worn skin with the shown one as frames run, so one frame has to pass
    // before its state is read. An empty path stands for the default cart.
    Frame();
    EXPECT_EQ(skin->ShownPath(), "");
    ASSERT_NE(skin->Model(), nullptr);
    EXPECT_EQ(skin->Model()->Name(), "Model");
    // Kept so that the next step can tell a real change of model from a new path alone.
    engine::GameObject* defaultModel = skin->Model();

    const uint32_t chrome = Id("@skins/chrome");
    Save::Inventory().AddPurchaseItem(chrome, 1);
    Save::Inventory().TryEquipItem(chrome);
    Frame();
    EXPECT_EQ(skin->ShownPath(), "Skins/Carts/Chrome");
    EXPECT_NE(skin->Model(), defaultModel);
    EXPECT_EQ(skin->Model()->GetTransform().Parent(), &skin->GetGameObject().GetTransform());
    // The pile and its anchors are the cart's own and stay.
    EXPECT_NE(skin->GetGameObject().GetTransform().Find("Pile"), nullptr);
    EXPECT_NE(skin->GetGameObject().GetTransform().Find("PileBase"), nullptr);

    // A skin whose template is missing: the Assets error once, the default cart.
    auto gold = _configs.Get<ConfSkin>("@skins/gold");
    const std::string kept = gold->path;
    // Changes the path in the loaded config itself, which the cart reads when it looks up the worn
    // skin. The old path is put back right after the frames, before a check can fail.
    gold->path = "Skins/Carts/Missing";
    Save::Inventory().AddPurchaseItem(gold->id, 1);
    Save::Inventory().TryEquipItem(gold->id);
    // Three frames, so that a cart retrying the missing template in each of them would report it
    // three times and fail the count below.
    Frames(3);
    gold->path = kept;
    EXPECT_TRUE(LoggedContains("Asset at path \"Skins/Carts/Missing\" not found"));
    EXPECT_EQ(skin->ShownPath(), "");
    EXPECT_NE(skin->Model(), nullptr);
    int reports = 0;
    for (auto& [level, line] : logged)
        if (line.find("Skins/Carts/Missing") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    // Removes the player at once, while the configs its skin depends on are still registered;
    // TearDown clears them later.
    engine::World::DestroyImmediate(player);
}

} // namespace
