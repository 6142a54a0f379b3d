#include <gtest/gtest.h>

#include "game/services/IDFA.h"
#include "game/services/IDFATracking.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

class IDFATest : public testing_support::EngineTest {};

TEST_F(IDFATest, MockAuthorisesAtOnceAndWaitTakesOneFrame) {
    EXPECT_EQ(IDFATracking::GetCurrentStatus(), TrackingStatus::Authorized);
    TrackingStatus got = TrackingStatus::NotDetermined;
    IDFATracking::RequestTracking([&](TrackingStatus s) { got = s; });
    EXPECT_EQ(got, TrackingStatus::Authorized); // before RequestTracking returned
    IDFATracking::RequestTracking(nullptr);      // no callback: nothing to call

    IDFA idfa;
    EXPECT_FALSE(idfa.IOS145OrNewer());
    bool done = false;
    auto flow = [](IDFA& i, bool& d) -> engine::Routine {
        co_await i.Wait();
        d = true;
    };
    engine::Routines::Start(flow(idfa, done));
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}
