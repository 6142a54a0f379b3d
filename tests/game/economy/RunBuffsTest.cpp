// What a bought level changes in a run: the value of the player's level
// row, rounded down and saturating where it becomes a count or coins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/economy/RunBuffs.h"
#include "tests/game/economy/EconomyFixture.h"

using namespace game;
using testing_support::MakeBuffs;
using testing_support::MakeLevels;

class RunBuffsTest : public testing_support::EconomyTest {};

TEST_F(RunBuffsTest, TheValueOfTheLevelRowMultipliesTheRun) {
    // Values are price / 10: 1.0, 1.5, 2.5 for BUFF1; 1.2, 1.7 for BUFF3.
    GameSettings::Load(MakeLevels({{11, EnumLevelType::COMMON}}, {11}),
                       MakeBuffs({{EnumBuffType::BUFF1, {10, 15, 25}}, {EnumBuffType::BUFF3, {12, 17}}}));
    DataGame fresh;
    Save::Buffs().Load(fresh);
    EXPECT_FLOAT_EQ(RunBuffs::Multiplier(EnumBuffType::BUFF1), 1.f);
    EXPECT_FLOAT_EQ(RunBuffs::Multiplier(EnumBuffType::BUFF2), 1.f); // not configured
    EXPECT_EQ(RunBuffs::PileLimit(30), 30);
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1);
    EXPECT_EQ(RunBuffs::PileLimit(30), 45);
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1);
    EXPECT_EQ(RunBuffs::PileLimit(30), 75); // the top level: the last row
    EXPECT_EQ(RunBuffs::PileLimit(3), 7);   // 7.5 rounded down
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF3);
    EXPECT_EQ(RunBuffs::WinCoins(33), 56u); // 33 x 1.7 = 56.1
    EXPECT_FLOAT_EQ(RunBuffs::Reach(2.f), 2.f);

    GameSettings::Reset();
    EXPECT_EQ(RunBuffs::WinCoins(33), 33u); // no settings: no effect
}

TEST_F(RunBuffsTest, CountsAndCoinsRoundDownAndSaturate) {
    constexpr uint32_t U = std::numeric_limits<uint32_t>::max();
    constexpr int32_t I = std::numeric_limits<int32_t>::max();
    struct CoinCase {
        uint32_t amount;
        float m;
        uint32_t expected;
    };
    for (CoinCase c : {CoinCase{10, 1.55f, 15}, CoinCase{0, 1.8f, 0}, CoinCase{U, 1.8f, U}, CoinCase{U - 1, 1.f, U - 1},
                       CoinCase{7, 0.f, 0}, CoinCase{7, std::nanf(""), 0}})
        EXPECT_EQ(RunBuffs::ScaleCoins(c.amount, c.m), c.expected) << c.amount << " x " << c.m;
    struct CountCase {
        int32_t base;
        float m;
        int32_t expected;
    };
    for (CountCase c : {CountCase{30, 1.6f, 48}, CountCase{1, 0.2f, 1}, CountCase{0, 2.f, 0}, CountCase{I, 2.f, I},
                        CountCase{-3, 2.f, -3}})
        EXPECT_EQ(RunBuffs::ScaleCount(c.base, c.m), c.expected) << c.base << " x " << c.m;
}
