/*
 * Checks the static ads front end with the null service that `Init` puts behind it, then drives
 * the mediation services directly by calling their ad callbacks by hand. Behaviour is observed
 * through the log history, stored preferences, callback counters and load counters. Retry delays
 * pass in game time, so tests advance them with `Frames` instead of sleeping. Ads, log and network
 * time are static state shared by the tests, so the fixture resets ads on both sides of each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/core/Prefs.h"
#include "game/core/Log.h"
#include "game/persistence/NetTime.h"
#include "game/services/Ads.h"
#include "game/services/MaxSDK.h"
#include "game/services/MoPubSDK.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

class AdsTest : public testing_support::EngineTest {
protected:
    // The log is cleared after the base set-up and the ads reset, so lines they write cannot
    // satisfy a later `HistoryHas`.
    void SetUp() override {
        EngineTest::SetUp();
        Ads::Reset();
        Log::ClearHistory();
        // No web request from the tests: the network time is this instant,
        // 2026-03-07 14:05:09 UTC.
        NetTime::SetSource([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1772892309)); });
    }
    void TearDown() override {
        Ads::Reset();
        NetTime::SetSource(nullptr);
        EngineTest::TearDown();
    }
    // Matches a substring anywhere in the history, so a line written by an earlier call also
    // counts until the history is cleared.
    static bool HistoryHas(const std::string& text) { return Log::GetHistory().find(text) != std::string::npos; }
};

TEST_F(AdsTest, NullServiceAfterInit) {
    Ads::Init();
    EXPECT_TRUE(Ads::IsInitialized());
    EXPECT_TRUE(HistoryHas("Ads: Manager is initialized"));
    EXPECT_TRUE(Ads::HasRewardVideo());
    EXPECT_FALSE(Ads::HasInterstitialVideo());
    EXPECT_NO_THROW(Ads::ShowInterstitial("win"));
    EXPECT_NO_THROW(Ads::ShowBanner());
    EXPECT_TRUE(Ads::InterIsDisabled());
}

TEST_F(AdsTest, ShowRewardGrantsBeforeReturningThenLogs) {
    Ads::Init();
    int rewards = 0, fails = 0, closes = 0;
    // Starts as true so the check below also fails if the reward never runs.
    bool loggedBeforeReward = true;
    Ads::ShowReward(
        "buff",
        [&] {
            ++rewards;
            loggedBeforeReward = HistoryHas("NullAdsSDK.ShowReward");
        },
        [&] { ++fails; }, [&] { ++closes; });
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(loggedBeforeReward) << "the reward runs first, the debug line after it";
    EXPECT_TRUE(HistoryHas("NullAdsSDK.ShowReward"));
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(AdsTest, ShowRewardWithNullRewardStillLogs) {
    Ads::Init();
    int earlier = 0;
    Ads::ShowReward("a", [&] { ++earlier; }, nullptr, nullptr);
    // The first show wrote the same debug line; without this clear the final check would pass on
    // it.
    Log::ClearHistory();
    Ads::ShowReward("b", nullptr, nullptr, nullptr);
    EXPECT_EQ(earlier, 1) << "the previous reward is replaced, not run again";
    EXPECT_FALSE(static_cast<bool>(Ads::GetReward));
    EXPECT_TRUE(HistoryHas("NullAdsSDK.ShowReward"));
}

TEST_F(AdsTest, BeforeInitShowsAreDroppedAndChecksFail) {
    int rewards = 0;
    Ads::ShowReward("x", [&] { ++rewards; }, nullptr, nullptr);
    Ads::ShowInterstitial("lose");
    Ads::ShowBanner();
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(HistoryHas("NullAdsSDK.ShowReward"));
    EXPECT_THROW((void)Ads::HasRewardVideo(), engine::NullReferenceException);
}

TEST_F(AdsTest, InitStoresTheNetworkStartTimeAsText) {
    const char* oldTz = std::getenv("TZ");
    // Copied because `setenv` may invalidate the pointer from `getenv`; afterwards `oldTz` only
    // tells whether the variable was set.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_FALSE(engine::Prefs::HasKey("savedStartGameTime"));
    Ads::Init();
    EXPECT_EQ(engine::Prefs::GetString(Ads::SAVED_START_GAME_TIME), "03/07/2026 14:05:09");
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(AdsTest, MaxRetriesFailedLoadsWithBackOff) {
    using game::Mediation::MaxSDK;
    // The delay is 2 to the power of the attempt, capped at 64: attempt 6 gives 64, and so do 7
    // and 8.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt) EXPECT_DOUBLE_EQ(MaxSDK::RetryDelaySeconds(attempt), expected[attempt - 1]);

    MaxSDK max;
    max.OnInterstitialLoadFailed();
    max.OnInterstitialLoadFailed();
    EXPECT_EQ(max.InterRetryAttempt(), 2);
    // First reload after 2 s, the second after 4 s, in game time.
    Frames(95, 0.02f);
    // 95 frames make 1.9 s, 105 make 2.1 s and 205 make 4.1 s. Both delays count from the failures
    // above, so the second reload comes at 4 s, not at 2 + 4.
    EXPECT_EQ(max.InterstitialLoads(), 0);
    Frames(10, 0.02f);
    EXPECT_EQ(max.InterstitialLoads(), 1);
    Frames(100, 0.02f);
    EXPECT_EQ(max.InterstitialLoads(), 2);
    max.OnInterstitialLoaded();
    EXPECT_EQ(max.InterRetryAttempt(), 0);

    max.OnRewardedAdLoadFailed();
    EXPECT_EQ(max.RewardRetryAttempt(), 1);
    EXPECT_EQ(max.InterRetryAttempt(), 0);
    max.OnRewardedAdLoaded();
    EXPECT_EQ(max.RewardRetryAttempt(), 0);
}

TEST_F(AdsTest, PendingReloadOfADestroyedServiceIsHarmless) {
    // A new service built in the same storage would take a stale reload.
    using game::Mediation::MaxSDK;
    alignas(MaxSDK) unsigned char storage[sizeof(MaxSDK)];
    MaxSDK* gone = std::construct_at(reinterpret_cast<MaxSDK*>(storage));
    gone->OnRewardedAdLoadFailed();
    std::destroy_at(gone);
    MaxSDK* next = std::construct_at(reinterpret_cast<MaxSDK*>(storage));
    // The control: its reload proves enough time passed, so a zero count on `next` means the stale
    // reload did not reach it.
    MaxSDK alive;
    alive.OnRewardedAdLoadFailed();
    Frames(150, 0.02f); // 3 s, past the first retry's 2 s
    EXPECT_EQ(alive.RewardedLoads(), 1);
    EXPECT_EQ(next->RewardedLoads(), 0);
    std::destroy_at(next);
}

TEST_F(AdsTest, MaxRaisesInterstitialFailuresAndNothingIsAvailable) {
    game::Mediation::MaxSDK max;
    bool called = false;
    max.Init([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(max.HasRewardVideo());
    EXPECT_FALSE(max.HasInterstitialVideo());
    EXPECT_EQ(max.SdkKey(), "");
    EXPECT_NO_THROW(max.OnInterstitialDismissed()); // nobody subscribed
    int raised = 0;
    Ads::OnInterstitialFailedEvent = [&] { ++raised; };
    max.OnInterstitialDisplayFailed();
    max.OnInterstitialDismissed();
    // The handler holds a reference to the local `raised`, so it must leave the static event
    // before this test returns.
    Ads::OnInterstitialFailedEvent = nullptr;
    EXPECT_EQ(raised, 2);

    game::Mediation::MoPubSDK mopub;
    EXPECT_FALSE(mopub.HasRewardVideo());
    EXPECT_FALSE(mopub.HasInterstitialVideo());
}
