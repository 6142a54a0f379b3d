#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/core/Log.h"
#include "game/services/FacebookSDK.h"
#include "game/services/SDK.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

class SDKTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FacebookSDK::Reset();
        Log::ClearHistory();
    }
    void TearDown() override {
        FacebookSDK::Reset();
        engine::Time::SetTimeScale(1.f);
        EngineTest::TearDown();
    }
    // Runs the load step as the loading screen would, frame by frame.
    int RunLoad(SDK& sdk) {
        auto handle = engine::Routines::Start(sdk.Load());
        int frames = 0;
        while (handle.IsRunning() && frames < 10) {
            Frame();
            ++frames;
        }
        return frames;
    }
    static bool HistoryHas(const std::string& text) { return Log::GetHistory().find(text) != std::string::npos; }
};

TEST_F(SDKTest, FirstLoadInitialisesAndActivates) {
    SDK sdk;
    EXPECT_EQ(RunLoad(sdk), 1) << "the analytics step waits one frame";
    EXPECT_TRUE(FacebookSDK::IsInitialized());
    EXPECT_EQ(FacebookSDK::InitCount(), 1);
    EXPECT_EQ(FacebookSDK::ActivationCount(), 1);
    EXPECT_TRUE(HistoryHas("SDK.OnInitFB: Facebook init complete & app activated"));
}

TEST_F(SDKTest, AlreadyInitialisedOnlyActivatesAndLogsNothing) {
    FacebookSDK::Init(nullptr, nullptr);
    ASSERT_TRUE(FacebookSDK::IsInitialized());
    SDK sdk;
    RunLoad(sdk);
    EXPECT_EQ(FacebookSDK::InitCount(), 1);
    EXPECT_EQ(FacebookSDK::ActivationCount(), 1);
    EXPECT_FALSE(HistoryHas("SDK.OnInitFB"));
}

TEST_F(SDKTest, FailedInitialisationIsOnlyLogged) {
    FacebookSDK::SetAppId("not-an-id");
    SDK sdk;
    RunLoad(sdk);
    EXPECT_FALSE(FacebookSDK::IsInitialized());
    EXPECT_EQ(FacebookSDK::ActivationCount(), 0);
    EXPECT_TRUE(HistoryHas("SDK.OnInitFB: Failed to Initialize the Facebook SDK"));
}

TEST_F(SDKTest, FacebookViewStopsAndRestartsTheGame) {
    SDK sdk;
    RunLoad(sdk);
    FacebookSDK::CoverGame(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_TRUE(HistoryHas("SDK.OnGameViewChanged: isGameShown = False"));
    FacebookSDK::CoverGame(false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_TRUE(HistoryHas("SDK.OnGameViewChanged: isGameShown = True"));
}
