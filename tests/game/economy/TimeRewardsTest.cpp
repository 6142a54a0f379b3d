/*
 * Checks the daily and offline rewards against a clock the tests control: NetTime reads the
 * fixture's now, and a test moves time by changing it. Each reward is loaded from a DataGame whose
 * stored times are text, then asked what is due, and in places saved and loaded again as a restart
 * would do. Much of it concerns clocks that jump and stored times that are unreadable or far
 * ahead. The placeholders that TimeRewards serves while both rewards are switched off are covered
 * last.
 */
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
        // The source reads now at each call, so a later change takes effect at once. It holds a
        // pointer to this fixture, which is why TearDown has to clear it.
        NetTime::SetSource([this] { return now; });
    }
    void TearDown() override {
        NetTime::SetSource(nullptr);
        EconomyTest::TearDown();
    }
    // Builds n days with coin reserves of 100, 200, 300 and so on, and adds SKIN_A as the unique
    // item of the first day. n must be at least 1, because days[0] is used without a check.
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
    // The clock has not moved and nothing is due, yet GetReward still pays and advances: whether a
    // day is due is for the caller to ask first. After the third day the index wraps from 2 to 0.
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
        // Clears any mark left by loading or by the previous case, so that the second Take sees
        // only this change.
        PersistentChanges::Take();
        change();
        EXPECT_TRUE(PersistentChanges::Take()) << what;
    }
}

TEST_F(TimeRewardsTest, AWholeMissedDayResetsOnLoad) {
    // The limit is exactly one day past due: 86400 seconds late keeps day index 2, one second more
    // starts the cycle over.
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
}

// Whatever the clock or the stored state does, a claimed day is never due
// again before a day has passed, and nothing throws.
TEST_F(TimeRewardsTest, TheClockCannotHandOutADayTwice) {
    struct Case {
        const char* what;
        std::string last, next;
        bool dueAtLoad;
    };
    const std::vector<Case> cases = {
        {"clock set back three days", TimeText::Format(now + hours(72)), TimeText::Format(now + hours(96)), false},
        {"stored in the far future", "01/01/2100 00:00:00", "01/02/2100 00:00:00", false},
        {"unreadable times", "yesterday", "13/45/2026 99:00:00", false},
        {"unreadable next time only", TimeText::Format(now - hours(2)), "soon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataGame d;
        d.timeRewards.daily.dayIndex = 1;
        d.timeRewards.daily.lastEntryTime = c.last;
        d.timeRewards.daily.nextRewardTime = c.next;
        DailyReward daily(Days(3));
        ASSERT_NO_THROW(daily.Load(d));
        EXPECT_EQ(daily.DayIndex, 1);
        EXPECT_EQ(daily.HasRewardNotReceived(), c.dueAtLoad);
        // A stored time further off than a day is pulled in: 96 hours ahead becomes at most 24, so
        // a wrong clock delays the next day's reward by a day at worst.
        EXPECT_LE(daily.NextRewardTime(), now + hours(24));
        now += hours(24);
        EXPECT_TRUE(daily.HasRewardNotReceived()); // a day later it comes, once
        daily.GetReward();
        EXPECT_FALSE(daily.HasRewardNotReceived());
        // The strings in cases were made from the original now, so the next case needs the clock
        // back there.
        now -= hours(24);
    }

    // The clock moving back during a session is caught when the session starts again.
    DailyReward daily(Days(3));
    DataGame fresh;
    daily.Load(fresh);
    daily.GetReward();
    // The claim set the next reward 24 hours ahead; with the clock 100 hours back it would be 124
    // hours away until FitToClock cuts it to 24.
    now -= hours(100);
    daily.FitToClock();
    EXPECT_EQ(daily.NextRewardTime(), now + hours(24));
}

TEST_F(TimeRewardsTest, AfterTheLastDayTheFirstComesADayLaterAndAFreshCycleAtOnce) {
    DailyReward daily(Days(2));
    DataGame d;
    daily.Load(d);
    daily.Save(d);
    // Day index 0 covers two states: a cycle not yet begun, which is due at once, and one just
    // finished, which must wait a day. An empty lastEntryTime goes with the first.
    EXPECT_TRUE(d.timeRewards.daily.lastEntryTime.empty()); // never claimed
    DailyReward reloaded(Days(2));
    reloaded.Load(d);
    EXPECT_TRUE(reloaded.HasRewardNotReceived()); // an unclaimed first day stays due

    reloaded.GetReward();
    now += hours(24);
    reloaded.GetReward(); // the last day
    EXPECT_EQ(reloaded.DayIndex, 0);
    EXPECT_FALSE(reloaded.HasRewardNotReceived());
    reloaded.Save(d);
    DailyReward restarted(Days(2));
    restarted.Load(d);
    EXPECT_FALSE(restarted.HasRewardNotReceived()); // not through a restart either
    now += hours(24);
    EXPECT_TRUE(restarted.HasRewardNotReceived());

    // A missed day starts a fresh cycle: day 1 is due at once.
    now += hours(49);
    // The day fell due 49 hours ago, more than the one day allowed, so loading resets the cycle.
    restarted.Save(d);
    DailyReward late(Days(2));
    late.Load(d);
    EXPECT_EQ(late.DayIndex, 0);
    EXPECT_TRUE(late.HasRewardNotReceived());

    // A saved day past a shorter cycle starts it over.
    d.timeRewards.daily.dayIndex = 7;
    DailyReward shorter(Days(2));
    shorter.Load(d);
    EXPECT_EQ(shorter.DayIndex, 0);
}

TEST_F(TimeRewardsTest, OfflineBonusIsWholeHoursUpToADayAndNothingForABadClock) {
    auto conf = std::make_shared<ConfOfflineReward>();
    conf->bonusPerHour = 30;
    struct Case {
        const char* what;
        std::string stored;
        uint32_t coins;
    };
    // At 30 coins an hour, 150 minutes count as 2 whole hours and pay 60; 24 hours pay 720, and 30
    // hours are held to the same 720. Stored times that are unreadable or ahead of the clock count
    // as no time away.
    const std::vector<Case> cases = {
        {"just now", TimeText::Format(now), 0},
        {"59 minutes", TimeText::Format(now - minutes(59)), 0},
        {"two and a half hours", TimeText::Format(now - minutes(150)), 60},
        {"a day", TimeText::Format(now - hours(24)), 720},
        {"thirty hours: a day at most", TimeText::Format(now - hours(30)), 720},
        {"clock set back", TimeText::Format(now + hours(3)), 0},
        {"far future", "01/01/2100 00:00:00", 0},
        {"unreadable", "last tuesday", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataGame d;
        d.timeRewards.offline.lastEntryTime = c.stored;
        OfflineReward offline(conf);
        ASSERT_NO_THROW(offline.Load(d));
        EXPECT_EQ(offline.BonusCoins(), c.coins);
        offline.ResetTime();
        EXPECT_EQ(offline.BonusCoins(), 0u); // paid once: the clock starts again
    }
    DataGame d;
    d.timeRewards.offline.lastEntryTime = "last tuesday";
    OfflineReward offline(conf);
    offline.Load(d);
    EXPECT_EQ(offline.LastEntryTime(), TimeText::Format(now)); // unreadable: counted from now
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

    // Switched off, the placeholders stay and nothing is swapped.
    TimeRewards::Reset();
    // Keeps the address, because the check after Load is that the very same placeholder object is
    // still being served.
    ITimeReward* before = &TimeRewards::Daily();
    TimeRewards tr;
    int swaps = 0;
    tr.SetSwap([&](ITimeReward&, ITimeReward&) { ++swaps; });
    // Load runs as a routine, so a frame is played before the checks to let a swap made later than
    // Start show up in the count.
    Routines::Start(tr.Load(false, false));
    Frame();
    EXPECT_EQ(&TimeRewards::Daily(), before);
    EXPECT_EQ(TimeRewards::RealDaily(), nullptr);
    EXPECT_EQ(TimeRewards::RealOffline(), nullptr);
    EXPECT_FALSE(TimeRewards::Offline().GetReward().has_value());
    EXPECT_EQ(swaps, 0);
}
