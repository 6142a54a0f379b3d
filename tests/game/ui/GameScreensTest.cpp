// The game's screens built from the shipped templates ("Main/Windows" and
// "UI/Windows/..."), driven frame by frame without the rest of the game.
#include <gtest/gtest.h>


#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraManager.h"
#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "game/autogen/ConfGameBuffs.h"
#include "game/autogen/ConfGameLevels.h"
#include "game/autogen/DataGame.h"
#include "game/config/Configs.h"
#include "game/level/GameSettings.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"
#include "game/ui/windows/rewards/LevelRewardFiller.h"
#include "game/economy/Save.h"
#include "game/gameplay/loot/ScreenCoins.h"
#include "engine/platform/Input.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/run/InputHintWindow.h"
#include "game/ui/windows/run/LoseWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/LevelRewardSection.h"
#include "game/ui/windows/market/BaseItemPreviewer.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "game/ui/windows/rewards/RewardButtonsSection.h"
#include "game/ui/windows/rewards/SkipButton.h"
#include "game/ui/windows/rewards/TimerRewardButtonsSection.h"
#include "game/ui/windows/run/WinWindow.h"
#include "tests/game/ui/ScreensSetup.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

namespace {

class GameScreens : public testing_support::EngineTest {
protected:
    WindowsController* W = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ScreensSetup::Open(W);
    }
    void TearDown() override {
        testing_support::ScreensSetup::Close();
        EngineTest::TearDown();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static engine::Vector2 Centre(engine::Component& c) {
        auto corners = c.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    void Click(engine::Component& c) {
        engine::Input::InjectPointerDown(Centre(c));
        Frame();
        engine::Input::InjectPointerUp(Centre(c));
        Frame();
    }
    static bool SkipShown(BaseRewardSection& s) {
        auto* b = s.GetSkipButton()->GetButton();
        return b && b->GetGameObject().ActiveInHierarchy();
    }
};

TEST_F(GameScreens, MainWindowShowsTheLevelStartsOnThePressAndOpensTheSettings) {
    auto* main = W->ShowWindow<MainWindow>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Progression()->GetText(), "Level: 1"); // a new game
    Frames(2);

    // The press alone hides it: the run starts before the finger lifts.
    engine::Input::InjectPointerDown(Centre(*main->PlayButton()));
    Frame();
    EXPECT_FALSE(main->IsVisible());
    engine::Input::InjectPointerUp(Centre(*main->PlayButton()));
    Frame();

    // The settings open above the main window.
    main->Show();
    Frame();
    Click(*main->SettingsButton());
    Frames(40); // past its open animation
    EXPECT_TRUE(W->IsWindowVisible<SettingsWindow>());
    EXPECT_EQ(W->GetVisibleStack().back(), W->GetWindow<SettingsWindow>());
    EXPECT_TRUE(W->IsWindowVisible<MainWindow>());
}

TEST_F(GameScreens, CoinsCounterSetsUpItsCoinCountsUpAndFliesCoinsForThreeSeconds) {
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 120);
    auto* counter = W->ShowWindow<CoinsCounterWindow>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->ZOrder(), -4);
    EXPECT_EQ(counter->CoinCameraInstance(), nullptr);
    Frames(31); // the first sampled frame makes the coin camera
    ASSERT_NE(counter->CoinCameraInstance(), nullptr);
    EXPECT_NE(counter->CoinCameraInstance()->TargetTexture(), nullptr);
    EXPECT_EQ(counter->CoinsLabel()->GetText(), "120");

    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 50);
    counter->UpdateCoinCounter();
    Seconds(0.25f);
    const int halfway = std::stoi(counter->CoinsLabel()->GetText());
    EXPECT_GT(halfway, 120);
    EXPECT_LT(halfway, 170);
    Seconds(0.3f);
    EXPECT_EQ(counter->CoinsLabel()->GetText(), "170");

    engine::RoutineHandle flight = counter->ShowScreenCoins();
    EXPECT_EQ(counter->GetScreenCoins()->Coins().size(), 15u);
    Seconds(2.9f);
    EXPECT_TRUE(flight.IsRunning());
    Seconds(0.2f);
    EXPECT_FALSE(flight.IsRunning());

    counter->Hide();
    EXPECT_FALSE(counter->CoinCameraInstance()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(counter->GetScreenCoins()->Coins().empty()); // coins on their way are removed
}

// The win window's pay-out: coins credited, the flight to the counter, and
// after its 3 s every window is hidden (the last coins may still be
// counting up then). Shown again over the next level, the counter reads the
// real coins at once, not a number short of them that counts up again.
TEST_F(GameScreens, ACountUpCutShortByHidingTheCounterEndsOnTheRealCoins) {
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 120);
    auto* counter = W->ShowWindow<CoinsCounterWindow>();
    Frames(31);
    ASSERT_EQ(counter->CoinsLabel()->GetText(), "120");
    for (float hideAfter : {0.1f, 0.3f, 2.95f, 3.05f}) {
        SCOPED_TRACE(hideAfter);
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 43);
        const std::string coins = std::to_string(Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN));
        counter->ShowScreenCoins();
        counter->UpdateCoinCounter(); // a coin arriving just before the windows go
        Seconds(hideAfter);
        counter->Hide();
        Frames(5);
        counter->Show();
        Frame();
        EXPECT_EQ(counter->CoinsLabel()->GetText(), coins);
        Seconds(1.f);
        EXPECT_EQ(counter->CoinsLabel()->GetText(), coins);
    }
}

TEST_F(GameScreens, WinWindowShowsTheScoreOffersSkipAfterThreeSecondsAndPaysOutOnSkip) {
    auto* win = W->ShowWindow<WinWindow>();
    ASSERT_NE(win, nullptr);
    Seconds(0.4f); // the open animation
    EXPECT_EQ(win->Counter()->GetText(), "+0"); // nothing collected
    TimerRewardButtonsSection& section = *win->Section();
    EXPECT_FALSE(section.GetRewardButton()->GetGameObject().ActiveSelf()); // no rewarded video after a run
    EXPECT_FALSE(win->LevelReward()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(SkipShown(section));
    Seconds(2.8f);
    EXPECT_FALSE(SkipShown(section));
    Seconds(0.3f);
    ASSERT_TRUE(SkipShown(section));

    Click(*section.GetSkipButton()->GetButton());
    EXPECT_TRUE(W->IsWindowVisible<CoinsCounterWindow>());
    EXPECT_FALSE(section.GetGameObject().ActiveSelf());
    Seconds(2.8f);
    EXPECT_TRUE(W->IsWindowVisible<WinWindow>()); // still waiting for the coins
    Seconds(0.8f);
    EXPECT_TRUE(W->EtherIsFree()); // every window hidden before the next level
}

TEST_F(GameScreens, LoseWindowSkipHidesEverything) {
    auto* lose = W->ShowWindow<LoseWindow>();
    ASSERT_NE(lose, nullptr);
    Seconds(3.4f);
    ASSERT_TRUE(SkipShown(*lose->Section()));
    EXPECT_FALSE(lose->Section()->GetRewardButton()->GetGameObject().ActiveSelf());
    Click(*lose->Section()->GetSkipButton()->GetButton());
    Seconds(0.5f);
    EXPECT_TRUE(W->EtherIsFree());
    EXPECT_EQ(Save::Progress().CompletedLevels(), 0);
}

TEST_F(GameScreens, InputHintFadesWithTheTouchAndLocksAfterAHeldOne) {
    struct Case {
        const char* name;
        bool touchingAtShow;
        float pressAt, releaseAt; // seconds after showing; < 0: never
        bool locks;
        float alphaAtEnd;
    };
    const Case cases[] = {
        {"short tap", false, 1.0f, 1.2f, false, 1.f},
        {"held touch", false, 1.0f, 2.0f, true, 0.f},
        {"touching when shown", true, -1.f, 0.5f, true, 0.f},
    };
    for (const Case& c : cases) {
        auto* inputObject = engine::GameObject::Create("Input");
        auto* input = inputObject->AddComponent<PlayerInput>();
        input->SetEnabled(false); // the case drives the touch state itself
        input->HasInput.SetValue(c.touchingAtShow);
        W->ShowWindow<InputHintWindow>(input);
        auto* hint = W->GetWindow<InputHintWindow>();
        ASSERT_FALSE(hint->View().empty()) << c.name;
        for (int i = 0; i < 240; ++i) {
            const float t = static_cast<float>(i) / 60.f;
            if (c.pressAt >= 0.f && t >= c.pressAt && t < c.releaseAt) input->HasInput.SetValue(true);
            if (t >= c.releaseAt) input->HasInput.SetValue(false);
            if (c.pressAt >= 0.f && t > c.pressAt + 0.35f && t < c.releaseAt) {
                EXPECT_LT(hint->View().front()->Alpha(), 0.05f) << c.name << " hidden while touching";
            }
            Frame();
        }
        EXPECT_EQ(hint->IsLocked(), c.locks) << c.name;
        for (engine::Graphic* g : hint->View()) EXPECT_NEAR(g->Alpha(), c.alphaAtEnd, 0.02f) << c.name;
        hint->Close();
        engine::World::Destroy(inputObject);
        Frames(2);
    }
}

// A quick swipe is too short for the held-touch lock, but it moved the
// runner: the player has steered and the hint goes for good.
TEST_F(GameScreens, InputHintGoesForGoodOnceThePlayerHasSteered) {
    auto* inputObject = engine::GameObject::Create("Input");
    auto* input = inputObject->AddComponent<PlayerInput>();
    W->ShowWindow<InputHintWindow>(input);
    auto* hint = W->GetWindow<InputHintWindow>();
    Frames(30);
    const engine::Vector2 from(180.f, 300.f);
    engine::Input::InjectPointerDown(from);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        engine::Input::InjectPointerMove(from + engine::Vector2(12.f * static_cast<float>(i), 0.f));
        Frame();
    }
    engine::Input::InjectPointerUp(from + engine::Vector2(72.f, 0.f));
    Seconds(1.f);
    EXPECT_NE(input->OffsetInput(), 0.f);
    EXPECT_TRUE(hint->IsLocked());
    for (engine::Graphic* g : hint->View()) EXPECT_NEAR(g->Alpha(), 0.f, 0.02f);
    hint->Close();
    engine::World::Destroy(inputObject);
}

TEST_F(GameScreens, TimerRewardSectionCountsDownRestartsAndReportsTheVideo) {
    auto* win = W->GetOrCreateWindow<WinWindow>();
    win->GetGameObject().SetActive(true);
    TimerRewardButtonsSection& section = *win->Section();
    std::vector<EnumRewardResult> results;
    section.SetCallback([&](EnumRewardResult r) { results.push_back(r); });
    section.Show();
    section.Begin();
    auto* button = dynamic_cast<RewardTimerButton*>(section.GetRewardButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(section.Power(), 5);
    // A video is there at once: one frame to find it, 0.33 s, then a step a second.
    std::vector<int> seen;
    for (int i = 0; i < 60 * 5; ++i) {
        if (seen.empty() || seen.back() != section.Power()) seen.push_back(section.Power());
        Frame();
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2}));

    // Switched off part way through a step, the multiplier stays; Begin starts over.
    section.Begin();
    Seconds(1.6f);
    const int frozen = section.Power();
    EXPECT_EQ(frozen, 4);
    button->GetGameObject().SetActive(false);
    Seconds(2.f);
    EXPECT_EQ(section.Power(), frozen);
    section.Begin();
    EXPECT_EQ(section.Power(), 5);

    // A second Begin restarts the skip delay.
    Seconds(2.f);
    section.Begin();
    Seconds(2.f);
    EXPECT_FALSE(SkipShown(section));
    Seconds(1.1f);
    EXPECT_TRUE(SkipShown(section));

    // The video (granted at once by the null ad service) hides the button and earns the reward.
    Click(*button->GetButton());
    EXPECT_EQ(results, (std::vector<EnumRewardResult>{EnumRewardResult::NEED_REWARD}));
    EXPECT_FALSE(button->GetButton()->GetGameObject().ActiveSelf());
    Click(*section.GetSkipButton()->GetButton());
    EXPECT_EQ(results.back(), EnumRewardResult::SKIP);
}

TEST_F(GameScreens, LevelRewardSectionFillsTowardTheItemAndOffersItWhenFull) {
    auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
    Configs configs;
    ConfigsLocator::Set(&configs);
    configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes())));
    GameSettings::Load(configs.Get<ConfGameLevels>("@game_levels"), configs.Get<ConfGameBuffs>("@game_buffs"));
    DataGame fresh;
    Save::Progress().Load(fresh);

    auto* win = W->GetOrCreateWindow<WinWindow>();
    win->GetGameObject().SetActive(true);
    LevelRewardSection& section = *win->LevelReward();
    section.Show();
    section.Init("@level_rewards/items");
    ASSERT_TRUE(section.HasReward());
    const float start = section.Progression()->Progress();
    ASSERT_FLOAT_EQ(start, 0.f); // a fresh game starts its first item's bar empty
    EXPECT_EQ(section.Filler()->ProgressText()->GetText(), "0%");

    // A step that cannot complete the bar only clears the working flag when the fill ends.
    section.ChangeProgress(false);
    EXPECT_TRUE(section.IsWorking());
    Seconds(1.f);
    EXPECT_TRUE(section.IsWorking());
    Seconds(1.1f);
    EXPECT_FALSE(section.IsWorking());
    EXPECT_LT(section.Progression()->Progress(), 100.f);

    // A full bar opens the item reward window with a preview of the item;
    // refusing it hides the section and grants nothing.
    Save::Progress().GetLevelReward().SetProgress(99.99f);
    section.Init("@level_rewards/items");
    section.ChangeProgress(true);
    Seconds(2.1f);
    EXPECT_TRUE(section.Progression()->ProgressIsFull());
    auto* offer = W->GetWindow<ItemRewardWindow>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsVisible());
    ASSERT_NE(offer->ItemPreviewer(), nullptr);
    EXPECT_NE(offer->ItemPreviewer()->PreviewObject(), nullptr);
    EXPECT_TRUE(section.IsWorking());
    const size_t owned = Save::Inventory().Purchased().size();
    offer->OnRewardSectionResult(EnumRewardResult::SKIP);
    EXPECT_FALSE(section.IsWorking());
    EXPECT_EQ(Save::Inventory().Purchased().size(), owned);
    Seconds(1.f);
    EXPECT_EQ(W->GetWindow<ItemRewardWindow>(), nullptr);
    GameSettings::Reset();
    ConfigsLocator::Set(nullptr);
}

} // namespace
