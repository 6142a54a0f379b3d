#include <gtest/gtest.h>

#include <functional>

#include "game/economy/DailyReward.h"
#include "game/economy/OfflineReward.h"
#include "game/economy/TimeRewards.h"
#include "game/economy/TimeText.h"
#include "game/persistence/NetTime.h"
#include "tests/game/economy/EconomyFixture.h"

using namespace game;
using namespace std::chrono;
using engine::Routines;

class TimeRewardsTest : public testing_support::EconomyTest {
protected:
    system_clock::time_point now = system_clock::from_time_t(1766400000); // a fixed instant
    void SetUp() override {
        EconomyTest::SetUp();
        NetTime::SetSource([this] { return now; });
    }
    void TearDown() override {
        NetTime::SetSource(nullptr);
        EconomyTest::TearDown();
    }
    static std::shared_ptr<ConfDailyReward> Days(int n) {
        auto c = std::make_shared<ConfDailyReward>();
        for (int i = 0; i < n; ++i) {
            ConfDailyRewardDay d;
            d.items.reserveItem.item.protoId = EnumHelper::COIN_ID;
            d.items.reserveItem.item.amount = static_cast<uint32_t>(100 * (i + 1));
            c->days.push_back(d);
        }
        ConfRewardItem unique;
        unique.item.protoId = SKIN_A;
        unique.item.amount = 1;
        c->days[0].items.uniqueItems.push_back(unique);
        return c;
    }
};

TEST_F(TimeRewardsTest, DaysCycleAndOwnedUniquesFallBackToReserve) {
    DailyReward daily(Days(3));
    DataGame fresh;
    daily.Load(fresh);
    EXPECT_EQ(daily.NextRewardTime(), now + hours(24));
    EXPECT_TRUE(daily.HasRewardNotReceived()); // day 0 is claimable at once
    EXPECT_EQ(daily.GetReward()->item.protoId, SKIN_A);
    EXPECT_EQ(daily.DayIndex, 1);
    EXPECT_FALSE(daily.HasRewardNotReceived());
    EXPECT_EQ(daily.GetReward()->item.amount, 200u);
    EXPECT_EQ(daily.GetReward()->item.amount, 300u);
    EXPECT_EQ(daily.DayIndex, 0);
    Save::Inventory().AddPurchaseItem(SKIN_A, 1);
    EXPECT_EQ(daily.GetItemForTheDay(0).item.amount, 100u); // unique owned: the reserve
    EXPECT_THROW(daily.GetItemForTheDay(3), engine::ArgumentOutOfRangeException);
}

TEST_F(TimeRewardsTest, AClaimOrAResetMarksTheSave) {
    DailyReward daily(Days(3));
    OfflineReward offline(std::make_shared<ConfOfflineReward>());
    DataGame fresh;
    daily.Load(fresh);
    offline.Load(fresh);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"daily claimed", [&] { daily.GetReward(); }},
        {"daily reset", [&] { daily.ResetReward(); }},
        {"offline reset", [&] { offline.ResetTime(); }},
    };
    for (auto& [what, change] : changes) {
        PersistentChanges::Take();
        change();
        EXPECT_TRUE(PersistentChanges::Take()) << what;
    }
}

TEST_F(TimeRewardsTest, AWholeMissedDayResetsOnLoad) {
    for (auto [pastDue, reset] : {std::pair{86401, true}, std::pair{86400, false}}) {
        DataGame d;
        d.timeRewards.daily.dayIndex = 2;
        d.timeRewards.daily.lastEntryTime = TimeText::Format(now - seconds(pastDue) - hours(24));
        d.timeRewards.daily.nextRewardTime = TimeText::Format(now - seconds(pastDue));
        DailyReward daily(Days(3));
        daily.Load(d);
        EXPECT_EQ(daily.DayIndex, reset ? 0 : 2) << pastDue;
        if (reset) {
            EXPECT_EQ(daily.NextRewardTime(), now + hours(24));
        }
        DataGame out;
        daily.Save(out);
        DailyReward again(Days(3));
        again.Load(out);
        EXPECT_EQ(again.DayIndex, daily.DayIndex);
    }
    DataGame bad;
    bad.timeRewards.daily.lastEntryTime = "yesterday";
    DailyReward daily(Days(1));
    EXPECT_THROW(daily.Load(bad), engine::FormatException);
}

TEST_F(TimeRewardsTest, OfflineTimeAndPlaceholders) {
    OfflineReward offline(std::make_shared<ConfOfflineReward>());
    DataGame fresh;
    offline.Load(fresh);
    EXPECT_EQ(offline.LastEntryTime(), TimeText::Format(now));
    now += minutes(90);
    EXPECT_EQ(offline.CalculateOfflineTime(), seconds(5400));
    EXPECT_FALSE(offline.GetReward().has_value());
    EXPECT_EQ(TimeText::Format(system_clock::from_time_t(0) + hours(12)).size(), 19u);

    TimeRewards::Reset();
    ITimeReward* before = &TimeRewards::Daily();
    TimeRewards tr;
    Routines::Start(tr.Load());
    Frame();
    EXPECT_EQ(&TimeRewards::Daily(), before); // switched off in this build: placeholders stay
    EXPECT_FALSE(TimeRewards::Offline().GetReward().has_value());
}
