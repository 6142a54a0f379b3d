/*
 * Checks what the player can buy, earn and win: a market's shop, the bar that fills towards a
 * level reward, and the chest game played with keys. All of them work on the same Save inventory
 * and progress, so a test puts coins, keys or progress there, lets the object act and reads the
 * outcome back. The fixture starts each test from fresh data, which is what lets totals be checked
 * exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/economy/ChestsGenerator.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/economy/Market.h"
#include "tests/game/economy/EconomyFixture.h"

using namespace game;
using testing_support::MakeBuffs;
using testing_support::MakeLevels;

class ShopsTest : public testing_support::EconomyTest {
protected:
    // The base fixture goes first, then the settings, then progress and inventory from one fresh
    // DataGame, so that no coins, keys or owned skins carry over from an earlier test.
    void SetUp() override {
        EconomyTest::SetUp();
        GameSettings::Load(MakeLevels({{11, EnumLevelType::COMMON}}, {11}), MakeBuffs({}));
        DataGame fresh;
        Save::Progress().Load(fresh);
        Save::Inventory().Load(fresh);
    }
    Inventory& I() { return Save::Inventory(); }
};

TEST_F(ShopsTest, MarketBuildsSectionsAndBuyingNeedsExactlyThePrice) {
    Market market("@test/market");
    EXPECT_TRUE(market.ConfirmationForPurchase());
    ASSERT_EQ(market.Sections().size(), 1u);
    EXPECT_EQ(market.Sections()[0].PreviewPath, "UI/Tabs/Skins");
    BaseShop& shop = *market.Sections()[0].Shop;
    EXPECT_EQ(shop.Type(), EnumShopType::SKIN);
    const auto& skin = shop.GetItemAt(0);
    // One coin short of the price: the purchase is refused and the 99 coins stay. One more makes
    // 100, the sale goes through and leaves 0.
    I().AddConsumableItem(EnumConsumable::COIN, 99);
    EXPECT_EQ(shop.TryBuyItem(skin), PurchaseResult::NoMoney);
    EXPECT_EQ(I().GetConsumableItemAmount(EnumConsumable::COIN), 99u);
    EXPECT_EQ(shop.GetItemShopState(skin), ItemShopState::NotPurchased);
    I().AddConsumableItem(EnumConsumable::COIN, 1);
    EXPECT_EQ(shop.TryBuyItem(skin), PurchaseResult::Purchased);
    EXPECT_EQ(I().GetConsumableItemAmount(EnumConsumable::COIN), 0u);
    EXPECT_EQ(shop.GetItemShopState(skin), ItemShopState::Purchased);
    shop.TryEquipItem(skin);
    EXPECT_EQ(shop.GetItemShopState(skin), ItemShopState::Equipment);
    // A pack of a consumable never reads as owned, however many the player holds:
    // it can be bought again.
    I().AddConsumableItem(EnumConsumable::KEY, 3);
    EXPECT_EQ(shop.GetItemShopState(shop.GetItemAt(3)), ItemShopState::NotPurchased);
    // The 60 coins pay for both packs, and 3 keys held plus two packs of 3 make 9.
    I().AddConsumableItem(EnumConsumable::COIN, 60);
    EXPECT_EQ(shop.TryBuyItem(shop.GetItemAt(3)), PurchaseResult::Purchased);
    EXPECT_EQ(shop.TryBuyItem(shop.GetItemAt(3)), PurchaseResult::Purchased);
    EXPECT_EQ(I().GetConsumableItemAmount(EnumConsumable::KEY), 9u);
    // Slot NONE: wearing changes nothing.
    I().AddConsumableItem(EnumConsumable::COIN, 10);
    shop.TryBuyItem(shop.GetItemAt(2));
    shop.TryEquipItem(shop.GetItemAt(2));
    EXPECT_EQ(I().Equipped().size(), 1u);
    EXPECT_THROW(shop.GetItemAt(9), engine::ArgumentOutOfRangeException);

    try {
        Market broken("@test/broken_market");
        // FAIL() returns from the test, so a constructor that does not throw ends it here without
        // reaching the catch.
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Doesn't have shop for config game.ConfSkin");
    }
    try {
        Market missing("@test/nope");
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid config: @test/nope");
    }
}

TEST_F(ShopsTest, LevelRewardStepsAndRandomisation) {
    LevelRewardProgression p("@test/rewards");
    ASSERT_TRUE(p.HasReward());
    uint32_t first = p.RewardItem().item->itemAmount.protoId;
    EXPECT_TRUE(first == SKIN_A || first == SKIN_B);
    EXPECT_FLOAT_EQ(p.Progress(), 0.f);

    // Progress 90 with steps of 15..25: completion reaches exactly 100, otherwise 95.
    Save::Progress().GetLevelReward().SetProgress(90.f);
    {
        LevelRewardProgression q("@test/rewards");
        // Even the smallest step would take 90 to 105, so the result is the cap whatever step is
        // drawn: 100 when completed, 95 when not.
        q.ChangeProgress(true);
        EXPECT_FLOAT_EQ(q.Progress(), 100.f);
        EXPECT_TRUE(q.ProgressIsFull());
    }
    Save::Progress().GetLevelReward().SetProgress(90.f);
    {
        LevelRewardProgression q("@test/rewards");
        q.ChangeProgress(false);
        EXPECT_FLOAT_EQ(q.Progress(), 95.f);
        EXPECT_FLOAT_EQ(Save::Progress().GetLevelReward().Progress(), 95.f);
    }
    // A full bar not taken is replaced by a new choice at the next construction.
    Save::Progress().GetLevelReward().SetProgress(100.f);
    LevelRewardProgression fresh("@test/rewards");
    EXPECT_FLOAT_EQ(fresh.Progress(), 0.f);

    // With two not owned, a new choice is always the other one, never the current.
    for (int round = 0; round < 10; ++round) {
        const uint32_t current = round % 2 ? SKIN_B : SKIN_A;
        const uint32_t other = round % 2 ? SKIN_A : SKIN_B;
        // Written straight into the save and picked up by fresh, which was built before the loop.
        // Swapping the current skin each round shows that the choice follows the save; a blind
        // pick between the two would pass all ten rounds about once in 1024.
        Save::Progress().GetLevelReward().ChangeItemWithProgress(current, 100.f);
        fresh.TryRandomizeNewItem(5.f);
        EXPECT_EQ(Save::Progress().GetLevelReward().ItemId(), other) << "round " << round;
    }

    // Granting: with one not-owned item left, which is current, it is chosen again.
    Save::Progress().GetLevelReward().ChangeItemWithProgress(SKIN_B, 100.f);
    I().AddPurchaseItem(SKIN_A, 1);
    fresh.TryRandomizeNewItem(5.f);
    EXPECT_EQ(Save::Progress().GetLevelReward().ItemId(), SKIN_B);
    EXPECT_FLOAT_EQ(Save::Progress().GetLevelReward().Progress(), 5.f);
    I().AddPurchaseItem(SKIN_B, 1);
    // Nothing is left to choose, so the item id and the progress both become 0, not the 5 passed
    // in.
    fresh.TryRandomizeNewItem(5.f);
    EXPECT_EQ(Save::Progress().GetLevelReward().ItemId(), 0u);
    EXPECT_FLOAT_EQ(Save::Progress().GetLevelReward().Progress(), 0.f);
    EXPECT_TRUE(fresh.AllRewardItemsIsPurchased());
    LevelRewardProgression none("@test/rewards");
    EXPECT_FALSE(none.HasReward());
}

TEST_F(ShopsTest, ChestGamesPayBetween150And900WithThreeKeys) {
    for (int round = 0; round < 20; ++round) {
        ChestsGenerator g;
        auto r = g.Rewards;
        ASSERT_EQ(r.size(), 9u);
        EXPECT_EQ(std::count(r.begin(), r.end(), 50), 3);
        EXPECT_EQ(std::count(r.begin(), r.end(), 150), 3);
        EXPECT_EQ(std::count(r.begin(), r.end(), 300), 3);
    }
    ChestsGenerator g;
    std::vector<int> order(9);
    for (int i = 0; i < 9; ++i) order[static_cast<size_t>(i)] = i;
    // Sorts chest indices by reward, highest first: order[0] to order[2] hold the 300s and
    // order[6] to order[8] the 50s. The best game is then 3 x 300 = 900 and the worst 3 x 50 =
    // 150.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return g.Rewards[size_t(a)] > g.Rewards[size_t(b)]; });
    I().AddConsumableItem(EnumConsumable::KEY, 3);
    ChestGame best(g);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(best.Open(order[static_cast<size_t>(k)]));
    EXPECT_FALSE(best.Open(order[3])); // no keys left
    EXPECT_FALSE(best.Open(order[0])); // already open
    EXPECT_TRUE(best.CanClaim());
    EXPECT_EQ(best.Claim(), 900);
    EXPECT_EQ(I().GetConsumableItemAmount(EnumConsumable::COIN), 900u);
    // The first game used up its three keys, so the second needs its own. Both are built from the
    // same g, which keeps order valid.
    I().AddConsumableItem(EnumConsumable::KEY, 3);
    ChestGame worst(g);
    for (int k = 8; k > 5; --k) worst.Open(order[static_cast<size_t>(k)]);
    EXPECT_EQ(worst.Claim(), 150);
    EXPECT_EQ(worst.Sum(), 0);
}
