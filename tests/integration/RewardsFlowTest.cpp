// The rewards in the real game: the chest game after a won level when the
// player holds three keys, and upgrades bought to the top earning more over
// ten levels played by the bot than a player without them.
#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "game/economy/Buff.h"
#include "game/level/GameLoop.h"
#include "game/level/SequenceBuilder.h"
#include "game/ui/windows/rewards/ChestView.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "tests/integration/GameBootFixture.h"

using namespace game;

namespace {

class RewardsFlowTest : public testing_support::GameBootTest {
protected:
    static uint32_t Coins() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN); }
    bool BootToFreeMainWindow() {
        Boot();
        return RunUntil([] { return Visible<MainWindow>() && Level::Current(); }, 60 * 20) && ClaimTimeRewards();
    }
    // The coins the bot earns over `levels` levels, from a fresh game with
    // every buff at its top level or at level 0.
    uint32_t BotCoins(bool topBuffs, int levels) {
        engine::Random::InitState(7);
        SequenceBuilder::Seed(7);
        if (!BootToFreeMainWindow()) return 0;
        if (topBuffs) {
            for (const Buff& b : GameSettings::Buffs().All())
                while (b.CanUpgrade()) Save::Buffs().UpgradeLevel(b.Type);
            // The level on screen was made before the upgrades: made again.
            Level* before = Level::Current();
            G::Instance()->Game()->CreateLevel(Save::Progress().LevelId());
            if (!RunUntil([&] { return Level::Current() && Level::Current() != before && Visible<MainWindow>(); }, 60 * 20))
                return 0;
        }
        const uint32_t start = Coins();
        int played = 0;
        G::Instance()->Game()->Victory.Add([&] { ++played; });
        G::Instance()->Game()->Lose.Add([&] { ++played; });
        engine::GameObject::Create("Bot")->AddComponent<AutoplayBot>();
        // Until the coins of the last level are counted and the next one is up.
        RunUntil([&] { return played >= levels && Visible<MainWindow>(); }, 60 * 120 * levels);
        return played >= levels ? Coins() - start : 0;
    }
};

TEST_F(RewardsFlowTest, ThreeKeysBringTheChestGameAfterAWonLevel) {
    ASSERT_TRUE(BootToFreeMainWindow());
    Save::Inventory().AddConsumableItem(EnumConsumable::KEY, 3);
    Level* level = Level::Current();
    level->Character()->SetCollectedProductsScore(5);
    level->OnPlayerReachedFinish();
    ASSERT_TRUE(RunUntil([] { return Visible<WinWindow>(); }, 60 * 15));
    ASSERT_TRUE(RunUntil([&] { return Tap<WinWindow>("Skip"); }, 60 * 6));
    ASSERT_TRUE(RunUntil([] { return Visible<ChestsWindow>(); }, 60 * 6)) << "no chest game after the win";
    // The next level loads under it; its main window stays below the chests.
    ASSERT_TRUE(RunUntil([&] { return Level::Current() && Level::Current() != level && Visible<MainWindow>(); }, 60 * 20));
    EXPECT_EQ(Windows()->GetVisibleStack().back()->GetGameObject().Name(), "CoinsCounterWindow");
    ASSERT_TRUE(Visible<ChestsWindow>());

    const uint32_t before = Coins();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap<ChestsWindow>("Chest")) << i;
    int32_t sum = Windows()->GetWindow<ChestsWindow>()->RewardCount();
    EXPECT_GE(sum, 150);
    EXPECT_LE(sum, 900);
    ASSERT_TRUE(Tap<ChestsWindow>("Claim"));
    ASSERT_TRUE(RunUntil([] { return !Visible<ChestsWindow>(); }, 60 * 5));
    EXPECT_EQ(Coins(), before + static_cast<uint32_t>(sum));
    EXPECT_EQ(Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY), 0u);
    EXPECT_TRUE(Visible<MainWindow>());
}

TEST_F(RewardsFlowTest, UpgradesAtTheTopEarnMeasurablyMoreOverTenLevels) {
    const uint32_t base = BotCoins(false, 10);
    ResetAll();
    ResetGame();
    SetUp();
    const uint32_t top = BotCoins(true, 10);
    std::printf("ten levels by the bot: %u coins without upgrades, %u with every upgrade at the top\n", base, top);
    ASSERT_GT(base, 0u);
    // "Coupon Clipper" alone pays 1.8 times; the bigger pile and wider hands add to it.
    EXPECT_GT(top, base * 3 / 2);
}

} // namespace
