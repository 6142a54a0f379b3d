/*
 * Runs the SDK load step frame by frame and checks what it does to the Facebook SDK, the log and
 * the game's time scale. A table covers a first load, an SDK that is already initialised and an
 * initialisation that fails. The last test covers and uncovers the game, which must stop time and
 * start it again. Facebook state, log history and time scale are global, so the fixture restores
 * them.
 */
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
        // Covering the game sets the scale to 0; if a test ended there, later tests would run with
        // time stopped.
        engine::Time::SetTimeScale(1.f);
        EngineTest::TearDown();
    }
    // Runs the load step as the loading screen would, frame by frame.
    int RunLoad(SDK& sdk) {
        // Returns the number of frames the load took. The limit of 10 keeps a load that never
        // finishes from hanging the test; it then returns 10 and fails the comparison with 1.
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

// The load step from each state the Facebook SDK can be in.
TEST_F(SDKTest, LoadInitialisesOnlyWhatIsNotYetInitialised) {
    struct Case {
        const char* name;
        void (*before)();
        bool initialised;
        int inits, activations;
        const char* logged;   // a line the step must log, or nullptr
        const char* unlogged; // a text it must not log, or nullptr
    };
    // Counts are totals since the reset. The second case has already made its own Init call, so a
    // total of 1 means the load added none. A failed attempt still counts as an init but brings no
    // activation.
    const Case cases[] = {
        {"first load", [] {}, true, 1, 1, "SDK.OnInitFB: Facebook init complete & app activated", nullptr},
        {"already initialised", [] { FacebookSDK::Init(nullptr, nullptr); }, true, 1, 1, nullptr, "SDK.OnInitFB"},
        {"initialisation fails", [] { FacebookSDK::SetAppId("not-an-id"); }, false, 1, 0,
         "SDK.OnInitFB: Failed to Initialize the Facebook SDK", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookSDK::Reset();
        Log::ClearHistory();
        c.before();
        SDK sdk;
        EXPECT_EQ(RunLoad(sdk), 1) << "the analytics step waits one frame";
        EXPECT_EQ(FacebookSDK::IsInitialized(), c.initialised);
        EXPECT_EQ(FacebookSDK::InitCount(), c.inits);
        EXPECT_EQ(FacebookSDK::ActivationCount(), c.activations);
        if (c.logged) {
            EXPECT_TRUE(HistoryHas(c.logged));
        }
        if (c.unlogged) {
            EXPECT_FALSE(HistoryHas(c.unlogged));
        }
    }
}

TEST_F(SDKTest, FacebookViewStopsAndRestartsTheGame) {
    SDK sdk;
    RunLoad(sdk);
    // Covering is the opposite of showing, so true here is logged as isGameShown = False.
    FacebookSDK::CoverGame(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_TRUE(HistoryHas("SDK.OnGameViewChanged: isGameShown = False"));
    FacebookSDK::CoverGame(false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_TRUE(HistoryHas("SDK.OnGameViewChanged: isGameShown = True"));
}
