// The market's 3D previews as the player sees them: a real model drawn by the
// preview stage's camera into the window, lit like the store. The pictures are
// kept for the gallery with TROLLEON_KEEP_PICTURES=1 (market_look.png,
// item-reward-window-WxH.png beside the tests).
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "engine/platform/Subsystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "game/autogen/AllStructures.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/Market.h"
#include "game/economy/Save.h"
#include "game/level/GameSettings.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "tests/engine/render/RenderTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;
using testing_support::Rgb;

namespace {

// Opens a real window, puts the game's screens and the store's lighting in it, lets them settle
// frame by frame, and judges the drawn picture by counting sampled colours. A test calls Open
// first, since it loads the balance data that SetMarket and SetItem are fed from. Render then
// draws and captures, Samples picks the preview panel's colours and Count tells how many fit a
// predicate. Checks use thresholds instead of exact pixels, so small differences in shading do not
// matter.
class MarketLook : public testing_support::RenderTest {
protected:
    WindowsController* W = nullptr;
    Configs _configs;

    // The window is opened before the screens, which lay themselves out in its size. A failed
    // ASSERT here returns from this helper and not from the test, so callers check HasFatalFailure
    // before they touch W or the configs.
    void Open(int w, int h) {
        engine::Window::Close();
        ASSERT_TRUE(engine::Window::Open(w, h, true, "market"));
        testing_support::ScreensSetup::Open(W);
        auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
        // The locator is given the address of the fixture's own configs, so TearDown clears it
        // before the fixture goes.
        ConfigsLocator::Set(&_configs);
        ASSERT_TRUE(_configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes()))));
        Assets::Create<engine::GameObject>("Environment/Lighting"); // the store's light falls on the stage too
    }
    void TearDown() override {
        testing_support::ScreensSetup::Close();
        ConfigsLocator::Set(nullptr);
        engine::Window::Close();
        RenderTest::TearDown();
    }
    // Draws the current state without advancing a frame: animations stand still between the last
    // Frames call and the capture.
    engine::Picture Render() {
        for (engine::Subsystem* sub : engine::Subsystems::All()) sub->OnRender();
        return engine::Screenshot::Capture();
    }
    // Colours of a UI element's area, sampled on a grid.
    std::vector<Rgb> Samples(const engine::Picture& p, engine::Component& c) {
        auto k = c.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners come in window units while the picture may have another pixel size. With a
        // drawable 405 wide and a picture 810 wide, sx is 2, so a corner at x 100 is read at
        // column 200.
        const float sx = static_cast<float>(p.width) / static_cast<float>(engine::Window::DrawableWidth());
        const float sy = static_cast<float>(p.height) / static_cast<float>(engine::Window::DrawableHeight());
        std::vector<Rgb> out;
        // The grid starts a tenth of the way in, which keeps the samples off the element's edges.
        // Steps of 0.05 give about 17 by 17 points.
        for (float fy = 0.1f; fy < 0.95f; fy += 0.05f)
            for (float fx = 0.1f; fx < 0.95f; fx += 0.05f) {
                const int x = static_cast<int>((k[0].x + (k[2].x - k[0].x) * fx) * sx);
                const int y = static_cast<int>((k[0].y + (k[2].y - k[0].y) * fy) * sy);
                out.push_back(At(p, x, y));
            }
        return out;
    }
    void ItemRewardWindowAt(int w, int h);
    template <class F> static int Count(const std::vector<Rgb>& v, F f) {
        int n = 0;
        for (const Rgb& c : v) n += f(c) ? 1 : 0;
        return n;
    }
};

TEST_F(MarketLook, ThePreviewIsTheModelShadedWhileLockedAndPaintedOnceOwned) {
    if (IsSkipped()) return;
    Open(405, 720);
    if (HasFatalFailure()) return;
    // The silhouette needs an offer that is affordable but not owned. With too few coins the cart
    // would be drawn unshaded and the dark colour check would fail.
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 1000);
    W->ShowWindow<CoinsCounterWindow>();
    auto* market = W->GetOrCreateWindow<MarketUI>();
    market->SetMarket(std::make_shared<Market>(MainWindow::MARKET_CONFIG));
    market->Show();
    Frames(60);
    engine::Component& preview = *market->GetTransform().Find("Panel/Preview")->GetGameObject().GetComponent<engine::RectTransform>();
    // The red cart, affordable and not owned: its navy silhouette on the panel.
    std::vector<Rgb> locked = Samples(Render(), preview);
    EXPECT_GT(Count(locked, [](const Rgb& c) { return c.b > c.r + 0.15f && c.Luma() < 0.35f; }), 12) << "a dark silhouette";
    // Blue is left out of this test on purpose of strictness: a sample of 0.7, 0.2, 0.6 fails it
    // here, though it would not count as red paint below.
    EXPECT_EQ(Count(locked, [](const Rgb& c) { return c.r > c.g + 0.3f; }), 0) << "no red paint while locked";

    // Bought and worn: the same cart in its red paint.
    const ConfBaseShopItem& red = *_configs.Get<ConfBaseShop>("@shops/skins")->confItems[0];
    Save::Inventory().AddPurchaseItem(red.itemAmount.protoId, 1);
    Save::Inventory().TryEquipItem(red.itemAmount.protoId);
    // Setting the market again rebuilds the sections, so the preview is chosen anew from the
    // changed inventory.
    market->SetMarket(std::make_shared<Market>(MainWindow::MARKET_CONFIG));
    Frames(30);
    engine::Picture owned = Render();
    Keep(owned, "market_look");
    EXPECT_GT(Count(Samples(owned, preview), [](const Rgb& c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; }), 12) << "red paint";
}

// The pumpkin cart in the window, in its orange paint.
void MarketLook::ItemRewardWindowAt(int w, int h) {
    Open(w, h);
    if (HasFatalFailure()) return;
    auto* reward = W->GetOrCreateWindow<ItemRewardWindow>();
    reward->SetItem(_configs.Get<ConfLevelItemRewards>("@level_rewards/items")->items[0]);
    reward->Show();
    Frames(60);
    engine::Picture p = Render();
    Keep(p, "item-reward-window-" + std::to_string(w) + "x" + std::to_string(h));
    engine::Component& preview = *reward->GetTransform().Find("Panel/Preview")->GetGameObject().GetComponent<engine::RectTransform>();
    // Orange has green between red and blue: 0.9, 0.5, 0.1 passes all three conditions, while a
    // pure red of 0.9, 0.1, 0.1 fails the last.
    EXPECT_GT(Count(Samples(p, preview), [](const Rgb& c) { return c.r > 0.6f && c.r > c.g + 0.2f && c.g > c.b; }), 12) << "orange paint";
}

TEST_F(MarketLook, ItemRewardWindowAtTheTallerPhoneSize) {
    if (!IsSkipped()) ItemRewardWindowAt(360, 780);
}
TEST_F(MarketLook, ItemRewardWindowAtTheWiderPhoneSize) {
    if (!IsSkipped()) ItemRewardWindowAt(405, 720);
}

} // namespace
