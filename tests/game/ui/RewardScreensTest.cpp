// The reward screens built from the shipped templates and the shipped
// configuration: the chest game, the daily and offline windows, the buff
// presenters, and the order in which the game shows them on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShine.h"
#include "game/autogen/ConfGameBuffs.h"
#include "game/autogen/ConfGameLevels.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/Buff.h"
#include "game/economy/DailyReward.h"
#include "game/economy/EnumHelper.h"
#include "game/economy/OfflineReward.h"
#include "game/economy/TimeRewards.h"
#include "game/economy/TimeText.h"
#include "game/level/GameSettings.h"
#include "game/services/ProductStatistics.h"
#include "game/ui/framework/UiBurst.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/rewards/BuffPresenter.h"
#include "game/ui/windows/rewards/ChestView.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyRewardView.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "game/ui/windows/rewards/RewardTimerButton.h"
#include "game/ui/windows/rewards/RewardsQueue.h"
#include "game/ui/windows/rewards/SkipButton.h"
#include "game/ui/windows/rewards/TimerRewardButtonsSection.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;
using namespace std::chrono;

namespace {

// One recorded resource call. The field order matters, because RecordingSDK fills the struct by
// position from the arguments of AddResourcesEvent.
struct ResourceEvent {
    EnumProductResourcesFlow flow;
    std::string currency;
    float amount;
    std::string itemType, itemId;
};

// A statistics backend that keeps resource events and drops the other kinds, so a test can count
// payments and purchases by the size of the list.
class RecordingSDK : public IProductSDK {
public:
    explicit RecordingSDK(std::vector<ResourceEvent>& out) : _out(out) {}
    void Init() override {}
    void AddProgressionEvent(EnumProductProgressStatus, const std::string&) override {}
    void AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount, const std::string& itemType,
                           const std::string& itemId) override {
        _out.push_back({flow, currency, amount, itemType, itemId});
    }
    void AddAdEvent(EnumProductAdAction, EnumProductAdType, const std::string&, const std::string&) override {}

private:
    // Held by reference, so the vector has to outlive this object. The fixture owns the vector and
    // takes the SDK away in TearDown, before its own members are destroyed.
    std::vector<ResourceEvent>& _out;
};

// Shared ground for the reward tests: shipped configuration, a fixed clock, an empty save and a
// recording SDK. The save, the settings and the statistics are reached through static calls, so
// SetUp fills them anew and TearDown detaches what points into the fixture.
class RewardScreens : public testing_support::EngineTest {
protected:
    // Filled in by ScreensSetup::Open, so it is null until the fixture's SetUp has run.
    WindowsController* W = nullptr;
    Configs configs;
    std::vector<ResourceEvent> events;
    // Ten in the morning UTC, so the moment three hours earlier used by the offline test still
    // falls on the same UTC day.
    system_clock::time_point now = system_clock::from_time_t(1798797600); // 2027-01-01, morning

    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ScreensSetup::Open(W);
        // The source reads the member at the time of the call, so a test that assigns a new value
        // to now moves the game's clock from then on.
        NetTime::SetSource([this] { return now; });
        auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
        ConfigsLocator::Set(&configs);
        configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes())));
        // Has to follow configs.Load, since both tables come out of the loaded bundle.
        GameSettings::Load(configs.Get<ConfGameLevels>("@game_levels"), configs.Get<ConfGameBuffs>("@game_buffs"));
        // A default save is loaded into the three stores, so coins, keys and buff levels left by
        // an earlier test do not leak into this one.
        DataGame fresh;
        Save::Progress().Load(fresh);
        Save::Inventory().Load(fresh);
        Save::Buffs().Load(fresh);
        ProductStatistics::UseSDK(std::make_unique<RecordingSDK>(events));
    }
    // The SDK and the configuration are detached first, because both refer to members of this
    // fixture. The engine's own teardown comes last, after the screens are closed.
    void TearDown() override {
        ProductStatistics::UseSDK(nullptr);
        TimeRewards::Reset();
        GameSettings::Reset();
        ConfigsLocator::Set(nullptr);
        testing_support::ScreensSetup::Close();
        EngineTest::TearDown();
    }
    // Turns seconds into frames at 60 per second. The added half rounds to the nearest frame
    // before the cast truncates: 3.2 s gives 192 frames even if the float product lands just
    // under, and 0.12 s gives 7.2, so 7.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Averages two opposite corners, which gives the middle wherever the pivot lies. The
    // component's object needs a RectTransform, as the result is not checked for null.
    static engine::Vector2 Centre(engine::Component& c) {
        auto corners = c.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // A full tap through the input system. Press and release go into separate frames, and the
    // centre is measured again for the release in case the press or the layout moved the control.
    // A click therefore costs two frames.
    void Click(engine::Component& c) {
        engine::Input::InjectPointerDown(Centre(c));
        Frame();
        engine::Input::InjectPointerUp(Centre(c));
        Frame();
    }
    static uint32_t Coins() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN); }
    static uint32_t Keys() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY); }
    // Sets the exact number by removing what is held before adding, so calls in a row do not pile
    // up.
    static void SetKeys(uint32_t n) {
        Save::Inventory().RemoveConsumableItem(EnumConsumable::KEY, Keys());
        Save::Inventory().AddConsumableItem(EnumConsumable::KEY, n);
    }
    // A null pointer counts as not shown. An EXPECT_FALSE on it therefore also passes when the
    // control does not exist at all.
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
    static bool Shown(engine::GameObject* g) { return g && g->ActiveInHierarchy(); }
    // Counts key icons whose first child is switched on. It asks for the child's own flag, so the
    // result does not depend on whether the parents are visible. Three is the ceiling, however
    // many keys are in the inventory.
    static int FullKeys(ChestsWindow& w) {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += w.Key(i)->GetTransform().Children()[0]->GetGameObject().ActiveSelf() ? 1 : 0;
        return n;
    }
    // An empty list leaves the generator's own prizes in place; a list given by the test replaces
    // them. One frame runs so that the window is ready to be clicked.
    ChestsWindow* ShowChests(std::vector<int32_t> prizes = {}) {
        ChestsGenerator g;
        if (!prizes.empty()) g.Rewards = prizes;
        ChestsWindow* w = W->ShowWindow<ChestsWindow>(g);
        Frame();
        return w;
    }
};

TEST_F(RewardScreens, ThreeKeysOpenThreeChestsAndTheClaimPaysTheirSumOnce) {
    SetKeys(3);
    ChestsWindow* w = ShowChests();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Chests().size(), 9u);
    EXPECT_EQ(w->Chests()[4]->GetGameObject().Name(), "Chest5");
    EXPECT_EQ(FullKeys(*w), 3);
    EXPECT_FALSE(Shown(w->ButtonsBlock()));

    int shownSum = 0;
    // First, middle and last chest, so the result does not hang on opening neighbours or on going
    // in order.
    for (int i : {0, 4, 8}) {
        ChestView& chest = *w->Chests()[static_cast<size_t>(i)];
        Click(chest);
        EXPECT_TRUE(chest.IsOpen());
        EXPECT_TRUE(Shown(chest.Prize()));
        EXPECT_TRUE(Shown(chest.OpenEffect()));
        // The expected payment is summed from the texts the player sees, so the test holds for
        // whatever prizes the generator dealt. stoi throws if the label does not start with a
        // number.
        shownSum += std::stoi(chest.Prize()->GetText());
    }
    EXPECT_EQ(Keys(), 0u);
    EXPECT_EQ(FullKeys(*w), 0);
    EXPECT_EQ(w->RewardCount(), shownSum);
    EXPECT_TRUE(Shown(w->ButtonsBlock()));
    EXPECT_TRUE(Shown(w->ClaimButton()));
    EXPECT_TRUE(w->KeysPulsing());

    // A fourth tap, and the keys-for-video button, change nothing.
    Click(*w->Chests()[1]);
    EXPECT_FALSE(w->Chests()[1]->IsOpen());
    Click(*w->KeysButton());
    EXPECT_EQ(Keys(), 0u);
    EXPECT_EQ(w->RewardCount(), shownSum);
    // Opening chests only adds to the window's running count; the inventory is untouched until the
    // claim.
    EXPECT_EQ(Coins(), 0u);

    Click(*w->ClaimButton());
    EXPECT_EQ(Coins(), static_cast<uint32_t>(shownSum));
    EXPECT_TRUE(w->IsClosing());
    EXPECT_FALSE(Shown(w->ClaimButton()));
    EXPECT_TRUE(W->IsWindowVisible<CoinsCounterWindow>());
    // Taps during the coin flight do nothing.
    w->ClaimButton()->OnClick.Invoke();
    Click(*w->Chests()[2]);
    EXPECT_EQ(Coins(), static_cast<uint32_t>(shownSum));
    // Long enough for the coin flight and the closing to finish, so a second payment made on
    // closing would show up in the last check.
    Seconds(3.f);
    EXPECT_FALSE(W->IsWindowVisible<ChestsWindow>());
    EXPECT_TRUE(W->IsWindowVisible<MainWindow>());
    EXPECT_EQ(Coins(), static_cast<uint32_t>(shownSum)); // closing paid nothing more
}

TEST_F(RewardScreens, BestAndWorstChestGamesWithThreeKeys) {
    struct Case {
        std::vector<int32_t> prizes;
        uint32_t pays;
    };
    // The first three chests get the first three prizes of the list: 3 x 300 = 900 in the best
    // game and 3 x 50 = 150 in the worst.
    for (const Case& c : {Case{{300, 300, 300, 50, 50, 50, 150, 150, 150}, 900}, Case{{50, 50, 50, 300, 300, 300, 150, 150, 150}, 150}}) {
        SCOPED_TRACE(c.pays);
        // Coins are emptied between cases, so the balance after the claim is the payment of this
        // game alone.
        Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, Coins());
        SetKeys(3);
        ChestsWindow* w = ShowChests(c.prizes);
        for (int i = 0; i < 3; ++i) Click(*w->Chests()[static_cast<size_t>(i)]);
        Click(*w->ClaimButton());
        EXPECT_EQ(Coins(), c.pays);
        Seconds(3.f);
        // An assertion that stops the test, since the next case needs a newly opened window rather
        // than the one still closing.
        ASSERT_FALSE(W->IsWindowVisible<ChestsWindow>());
    }
}

TEST_F(RewardScreens, HidingTheChestGameMidwayPaysTheOpenedPrizesOnce) {
    SetKeys(3);
    ChestsWindow* w = ShowChests({50, 300, 150, 50, 300, 150, 50, 300, 150});
    Click(*w->Chests()[0]);
    Click(*w->Chests()[1]);
    EXPECT_EQ(Coins(), 0u);
    // Closed from outside without a claim. The opened prizes, 50 + 300 = 350, are still owed and
    // are paid on the way out.
    W->CloseWindow<ChestsWindow>();
    Frames(3);
    EXPECT_EQ(Coins(), 350u);
    EXPECT_EQ(Keys(), 1u); // the key not spent stays
    EXPECT_EQ(W->GetWindow<ChestsWindow>(), nullptr);
    // A few more frames give a late second payment the chance to appear.
    Frames(3);
    EXPECT_EQ(Coins(), 350u);

    // More keys than chests: once the grid is open the claim is offered and the rest stay.
    SetKeys(12);
    w = ShowChests();
    // Twelve keys are held, but the window has three icons, so they simply stay full.
    EXPECT_EQ(FullKeys(*w), 3);
    for (auto& chest : w->Chests()) Click(*chest);
    // Nine chests take nine of the twelve keys.
    EXPECT_EQ(Keys(), 3u);
    EXPECT_TRUE(Shown(w->ClaimButton()));
    Click(*w->ClaimButton());
    // The 350 from the first game is still there, and all nine default prizes add up to 1500.
    EXPECT_EQ(Coins(), 350u + 1500u);
}

TEST_F(RewardScreens, DailyCardsShowTheCycleAndTheClaimAddsTheDaysReward) {
    auto shared = std::make_shared<DailyReward>(configs.Get<ConfDailyReward>("@time_rewards/daily_reward"));
    // An alias to the object the window also receives, so setting DayIndex here changes what the
    // next opened window shows.
    DailyReward& daily = *shared;
    DataGame fresh;
    daily.Load(fresh);
    // The first day has no earned cards before it, while index 4 has cards on both sides and a
    // reward without a multiplier.
    for (int day : {0, 4}) {
        SCOPED_TRACE(day);
        daily.DayIndex = day;
        DailyWindow* w = W->ShowWindow<DailyWindow>(shared);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Cards().size(), 9u);
        for (int i = 0; i < 9; ++i) {
            DailyRewardView& card = *w->Cards()[static_cast<size_t>(i)];
            SCOPED_TRACE(i);
            if (i < day) {
                EXPECT_TRUE(card.HasBackground(card.ReceivedBackground()));
                EXPECT_TRUE(Shown(card.ReceivedMarker()));
                EXPECT_EQ(card.Caption()->GetText(), "Earned");
            } else if (i == day) {
                EXPECT_EQ(w->TodayCard(), &card);
                EXPECT_TRUE(card.HasBackground(card.CurrentBackground()));
                EXPECT_TRUE(Shown(card.NewEffect()));
                EXPECT_FALSE(Shown(card.ReceivedMarker()));
                EXPECT_EQ(card.Caption()->GetText(), "Today");
            } else if (i == 8) {
                EXPECT_TRUE(card.HasBackground(card.LastDayBackground()));
                EXPECT_EQ(card.Caption()->GetText(), "Day 9");
            } else {
                EXPECT_TRUE(card.HasBackground(card.DefaultBackground()));
                EXPECT_EQ(card.Caption()->GetText(), engine::Format("Day {0}", i + 1));
            }
        }
        // Day 5 is a skin that cannot be multiplied: no video button.
        EXPECT_EQ(Shown(w->Section()->GetRewardButton()), day == 0);
        // Unlike the chest game, closing this window unclaimed pays nothing: the total of exactly
        // 100 coins further down depends on it.
        W->CloseWindow<DailyWindow>();
        Frames(2);
    }

    // Claiming: skip pays day 1's 100 coins once, however often it is pressed.
    daily.DayIndex = 0;
    DailyWindow* w = W->ShowWindow<DailyWindow>(shared);
    Frame();
    Click(*w->Section()->GetSkipButton()->GetButton());
    // A second result after the click has been handled. It must neither pay again nor move
    // DayIndex past 1.
    w->OnRewardSectionResult(EnumRewardResult::SKIP);
    EXPECT_EQ(Coins(), 100u);
    EXPECT_EQ(daily.DayIndex, 1);
    // The window keeps pointing at the card it was opened for, although DayIndex has already moved
    // to the next day.
    EXPECT_TRUE(w->TodayCard()->HasBackground(w->TodayCard()->ReceivedBackground()));
    Seconds(3.f);
    EXPECT_FALSE(W->IsWindowVisible<DailyWindow>());

    // A video at x3 on day 2's 150 coins pays 450.
    w = W->ShowWindow<DailyWindow>(shared);
    Frame();
    // The section hands out the general button type, and SetPower belongs to the timer kind. A
    // null here means the section was built with another button.
    auto* timer = dynamic_cast<RewardTimerButton*>(w->Section()->GetRewardButton());
    ASSERT_NE(timer, nullptr);
    // Sets the multiplier by hand, so the expected sum does not depend on when the click lands.
    timer->SetPower(3);
    Click(*timer->GetButton());
    // The 100 from the first claim plus 150 x 3 = 450.
    EXPECT_EQ(Coins(), 100u + 450u);
    EXPECT_EQ(daily.DayIndex, 2);
}

TEST_F(RewardScreens, OfflineCoinsAsTheyStandOrMultipliedEachWithOneSourceEvent) {
    struct Case {
        bool video;
        int power;
        uint32_t pays;
    };
    // Both cases set the multiplier to 4. The skip must ignore it and pay the plain 120; the video
    // pays 120 x 4 = 480.
    for (Case c : {Case{false, 4, 120}, Case{true, 4, 480}}) {
        SCOPED_TRACE(c.pays);
        // The list lasts for the whole test, so it is emptied here to let the count of one event
        // hold for this case alone.
        events.clear();
        Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, Coins());
        OfflineWindow* w = W->ShowWindow<OfflineWindow>(120);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CoinsLabel()->GetText(), "120");
        Seconds(3.2f); // the skip control's delay
        auto* timer = dynamic_cast<RewardTimerButton*>(w->Section()->GetRewardButton());
        ASSERT_NE(timer, nullptr);
        timer->SetPower(c.power);
        if (c.video) Click(*timer->GetButton());
        else Click(*w->Section()->GetSkipButton()->GetButton());
        w->OnRewardSectionResult(EnumRewardResult::SKIP); // a second press
        EXPECT_EQ(Coins(), c.pays);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].flow, EnumProductResourcesFlow::SOURCES);
        EXPECT_EQ(events[0].currency, "gold");
        // The event carries the sum really paid, multiplier included, not the base amount the
        // window was opened with.
        EXPECT_FLOAT_EQ(events[0].amount, static_cast<float>(c.pays));
        EXPECT_EQ(events[0].itemType, "offline");
        EXPECT_EQ(events[0].itemId, "166039439");
        Seconds(3.f);
        EXPECT_FALSE(W->IsWindowVisible<OfflineWindow>());
    }
}

// Adds an open main window, which holds the buff presenters as children.
class BuffPresenters : public RewardScreens {
protected:
    MainWindow* main = nullptr;
    void SetUp() override {
        // The base has to run first: it sets W and loads the settings that the presenters read.
        RewardScreens::SetUp();
        main = W->ShowWindow<MainWindow>();
        Frames(2);
    }
    // Finds a presenter by its object name and returns null when there is none. Callers that
    // dereference the result at once rely on the name being present.
    BuffPresenter* Presenter(const std::string& name) {
        for (auto* p : main->GetGameObject().GetComponentsInChildren<BuffPresenter>())
            if (p->GetGameObject().Name() == name) return p;
        return nullptr;
    }
};

TEST_F(BuffPresenters, OnePerBuffAboveThePlayControlWithItsPictureAndLook) {
    for (int i = 1; i <= 3; ++i) {
        BuffPresenter* p = Presenter(engine::Format("Buff:BUFF{0}", i));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(static_cast<int>(p->BuffType()), i - 1);
        EXPECT_EQ(p->TitleLabel()->GetText(), p->GetBuff()->Title);
        // The label counts from one while the save counts from zero, so stored level 0 reads as 1.
        EXPECT_EQ(p->LevelLabel()->GetText(), "1");
        // World y grows upwards, so a greater y means above the play control.
        EXPECT_GT(Centre(*p).y, Centre(*main->PlayButton()).y);
    }
    EXPECT_EQ(Presenter("Buff:BUFF1")->TitleLabel()->GetText(), "Bigger Cart");

    BuffPresenter& p = *Presenter("Buff:BUFF2");
    const uint32_t price = p.GetBuff()->GetLevelInfo(1).price; // from level 0 to 1: row 0
    EXPECT_EQ(p.NextPrice(), price);
    struct Case {
        EnumBuffBuying mode;
        uint32_t coins;
        BuffPresenter::Look look;
        const char* priceText;
    };
    // Kept in a named string because the cases hold bare pointers into it; it has to live as long
    // as the loop.
    const std::string priceText = std::to_string(price);
    // The cases sit on both sides of the boundary: coins equal to the price are enough, and one
    // coin less is not. Being short gives a blocked look in COINS mode and a free video in ALL
    // mode, while ALL with enough coins still asks for the price.
    for (Case c : {Case{EnumBuffBuying::COINS, price, BuffPresenter::Look::DEFAULT, priceText.c_str()},
                   Case{EnumBuffBuying::COINS, price - 1, BuffPresenter::Look::NOT_ENOUGH, priceText.c_str()},
                   Case{EnumBuffBuying::ALL, price - 1, BuffPresenter::Look::VIDEO, "Free"},
                   Case{EnumBuffBuying::ALL, price, BuffPresenter::Look::DEFAULT, priceText.c_str()}}) {
        SCOPED_TRACE(static_cast<int>(c.look));
        p.SetBuyingMode(c.mode);
        Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, Coins());
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN, c.coins);
        // The presenter gets a frame to take in the new balance before its look is read.
        Frame();
        EXPECT_EQ(p.CurrentLook(), c.look);
        EXPECT_EQ(p.PriceLabel()->GetText(), c.priceText);
        EXPECT_EQ(p.PriceLabel()->GetColor().g < 0.5f, c.look == BuffPresenter::Look::NOT_ENOUGH); // red when short
        EXPECT_EQ(p.Shine()->IsPlaying(), c.look == BuffPresenter::Look::DEFAULT);
        // The button stays pressable even when coins are short; a refusal comes from the purchase,
        // not from a disabled control.
        EXPECT_TRUE(p.GetButton()->Interactable());
        EXPECT_FALSE(Shown(p.MessageLabel()));
    }

    // Short of coins in coins mode: a press does nothing.
    p.SetBuyingMode(EnumBuffBuying::COINS);
    // The last case left exactly the price in hand, so taking one coin makes the balance one
    // short.
    Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, 1);
    Frame();
    p.TryBuy();
    Seconds(0.2f);
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF2), 0);
    EXPECT_TRUE(events.empty());

    // A video in ALL mode raises the level and takes no coins.
    p.SetBuyingMode(EnumBuffBuying::ALL);
    const uint32_t before = Coins();
    // No frame runs between the change of mode and this press, nor before the level is read, so
    // both the mode and the video's result take effect at once.
    p.TryBuy();
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF2), 1);
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(BuffPresenters, BuyingTakesThePriceOncePerPressUpToTheTopLevel) {
    BuffPresenter& p = *Presenter("Buff:BUFF1");
    const Buff& buff = *p.GetBuff();
    const uint32_t price = p.NextPrice();
    // Exactly one price, so the balance must come out at zero after one purchase.
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, price);
    auto* counter = W->ShowWindow<CoinsCounterWindow>();
    Frame();

    // Two presses in one frame buy one level.
    engine::Vector2 at = Centre(p);
    engine::Input::InjectPointerDown(at);
    Frame();
    engine::Input::InjectPointerUp(at);
    // The release is queued but not yet processed, so this direct call and the click fall into the
    // same frame and compete for one purchase.
    p.TryBuy();
    Frame();
    EXPECT_EQ(Coins(), 0u);
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF1), 1);
    EXPECT_EQ(p.LevelLabel()->GetText(), "2");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].flow, EnumProductResourcesFlow::SINK);
    EXPECT_EQ(events[0].itemType, "buff");
    EXPECT_EQ(events[0].itemId, "BUFF1");
    EXPECT_FLOAT_EQ(events[0].amount, static_cast<float>(price));
    ASSERT_NE(p.BuyEffect(), nullptr);
    EXPECT_EQ(p.BuyEffect()->Plays(), 1);
    EXPECT_EQ(p.NextPrice(), buff.GetLevelInfo(2).price); // row 1 now
    // Gives the counter time to run down to the new balance; its label is not expected to be right
    // at once.
    Seconds(0.6f);
    EXPECT_EQ(counter->CoinsLabel()->GetText(), "0");

    // To the top: not pressable, "Max", the price and its icon hidden.
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 1000000);
    // The pause of 7 frames makes these count as separate presses. Starting from stored level 1,
    // twenty presses can reach level 21, enough for a MaxLevel of up to 22. Presses beyond the top
    // must change nothing.
    for (int i = 0; i < 20; ++i) {
        p.TryBuy();
        Seconds(0.12f);
    }
    // Stored levels run from 0 to MaxLevel - 1, and the label adds one, so the top reads as
    // MaxLevel.
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF1), buff.MaxLevel() - 1);
    EXPECT_EQ(p.CurrentLook(), BuffPresenter::Look::MAX);
    EXPECT_FALSE(p.GetButton()->Interactable());
    EXPECT_TRUE(Shown(p.MessageLabel()));
    EXPECT_EQ(p.MessageLabel()->GetText(), "Max");
    EXPECT_FALSE(Shown(p.PriceLabel()));
    EXPECT_FALSE(Shown(p.Icon()));
    EXPECT_EQ(p.LevelLabel()->GetText(), std::to_string(buff.MaxLevel()));
    // One event for each step between levels, the first purchase included. An extra event would
    // mean a press at the top was charged.
    EXPECT_EQ(static_cast<int>(events.size()), buff.MaxLevel() - 1); // the last row's price is never charged

    // The pulsing look is the template's flag and the shine.
    p.SetSpecialAnimation();
    EXPECT_TRUE(p.Shine()->IsPlaying());
    p.SetDefaultAnimation();
    EXPECT_FALSE(p.Shine()->IsPlaying());
}

TEST_F(BuffPresenters, APresenterOfABuffThatDoesNotExistSaysSo) {
    // Replaces the settings with an empty buff table while keeping the levels, so a lookup of a
    // buff finds nothing.
    GameSettings::Load(configs.Get<ConfGameLevels>("@game_levels"), std::make_shared<ConfGameBuffs>());
    auto* copy = Assets::Create<BuffPresenter>("UI/Templates/BuffPresenter");
    Frame();
    EXPECT_TRUE(LoggedContains("Cant get buff by type BUFF1"));
    // The copy was created outside the main window, so the test destroys it itself.
    engine::World::Destroy(&copy->GetGameObject());
}

// The daily, then the offline window, between runs only; with the time
// rewards switched off, neither.
TEST_F(RewardScreens, TimeRewardsShowDailyThenOfflineBetweenRunsOnlyWhenSwitchedOn) {
    // The switched-off pass goes first. It pays nothing, which lets the second pass expect an
    // exact coin total.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The real rewards are reached through static calls, so the ones from the previous pass
        // have to go before new ones are loaded.
        TimeRewards::Reset();
        DataGame saved;
        saved.timeRewards.offline.lastEntryTime = TimeText::Format(now - hours(3));
        TimeRewards rewards;
        // The swap callback loads the prepared save into the replacement reward, which is how the
        // entry time of three hours ago gets in. It captures saved by reference, so saved is
        // declared before rewards and outlives it.
        rewards.SetSwap([&](ITimeReward&, ITimeReward& replacement) { replacement.Load(saved); });
        engine::Routines::Start(rewards.Load(on, on));
        Frame();
        EXPECT_EQ(TimeRewards::RealDaily() != nullptr, on);
        EXPECT_EQ(TimeRewards::RealOffline() != nullptr, on);

        // A run going on: nothing shows until the main window is back.
        engine::RoutineHandle queue = W->StartRoutine(RewardsQueue::ShowTimeRewards(*W));
        // The routine is already running, but without a main window it has to keep waiting.
        Frames(5);
        EXPECT_FALSE(W->IsWindowVisible<DailyWindow>());
        MainWindow* main = W->ShowWindow<MainWindow>();
        Frames(2);
        EXPECT_EQ(W->IsWindowVisible<DailyWindow>(), on);
        if (!on) {
            EXPECT_FALSE(queue.IsRunning());
            EXPECT_FALSE(W->IsWindowVisible<OfflineWindow>());
            // The next pass starts by checking that nothing shows during a run, so the main window
            // must be gone again.
            main->Close();
            Frames(2);
            continue;
        }
        EXPECT_FALSE(W->IsWindowVisible<OfflineWindow>()); // daily first
        W->GetWindow<DailyWindow>()->OnRewardSectionResult(EnumRewardResult::SKIP);
        // Covers the daily window's coin flight and closing, after which the queue opens the
        // offline window.
        Seconds(3.f);
        ASSERT_TRUE(W->IsWindowVisible<OfflineWindow>());
        EXPECT_EQ(W->GetWindow<OfflineWindow>()->CoinsLabel()->GetText(), "90"); // 3 hours at 30
        W->GetWindow<OfflineWindow>()->OnRewardSectionResult(EnumRewardResult::SKIP);
        Seconds(3.f);
        EXPECT_FALSE(queue.IsRunning());
        // Day 1 of the daily cycle pays 100 and the offline time 3 x 30 = 90, so 190 in all.
        EXPECT_EQ(Coins(), 100u + 90u);

        // Started again the same day: nothing is due.
        engine::RoutineHandle again = W->StartRoutine(RewardsQueue::ShowTimeRewards(*W));
        Frames(3);
        EXPECT_FALSE(again.IsRunning());
        EXPECT_FALSE(W->IsWindowVisible<DailyWindow>());
    }
}

} // namespace
