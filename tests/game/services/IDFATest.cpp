/*
 * Exercises the tracking-permission flow from two sides. The static calls answer before the
 * request returns, and a routine that waits for the answer still gives up one frame. The iOS
 * object instead keeps a request pending until text reaches its receiver, which maps the text to a
 * status and runs the stored callback once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/services/IDFA.h"
#include "game/services/IDFAAnswerReceiver.h"
#include "game/services/IDFAPlatformIOS.h"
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
    // The references live in the routine's own frame as parameters, so idfa and done must outlive
    // the routine.
    auto flow = [](IDFA& i, bool& d) -> engine::Routine {
        co_await i.Wait();
        d = true;
    };
    engine::Routines::Start(flow(idfa, done));
    EXPECT_FALSE(done);
    // The status is already authorised here, yet Wait still suspends: the flag stays down after
    // Start and rises with the first frame.
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(IDFATest, IOSAnswersAreMappedForThePendingRequest) {
    // Text that is not a known answer, such as "4" or the empty text, falls back to NotDetermined
    // and so never counts as consent.
    const std::pair<const char*, TrackingStatus> answers[] = {
        {"0", TrackingStatus::NotDetermined}, {"1", TrackingStatus::Restricted},
        {"2", TrackingStatus::Denied},        {"3", TrackingStatus::Authorized},
        {"UnsupportedVersion", TrackingStatus::Authorized}, // before the system asked at all
        {"4", TrackingStatus::NotDetermined},               {"", TrackingStatus::NotDetermined},
        {"authorized", TrackingStatus::NotDetermined},
    };
    for (const auto& [text, status] : answers) EXPECT_EQ(IDFAPlatformIOS::MapStatus(text), status) << text;

    IDFAPlatformIOS ios;
    EXPECT_EQ(ios.GetCurrentStatus(), TrackingStatus::NotDetermined); // the system's side reads "0"
    std::vector<TrackingStatus> got;
    ios.RequestTracking([&](TrackingStatus s) { got.push_back(s); });
    EXPECT_TRUE(got.empty()); // the answer comes later, from the system
    IDFAAnswerReceiver* receiver = ios.Receiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->GetGameObject().Name(), IDFAAnswerReceiver::OBJECT_NAME);
    EXPECT_EQ(receiver->GetGameObject().GetScene(), &engine::SceneManager::DontDestroyOnLoadScene());
    // The first answer uses up the pending request, so got ends with Denied alone and the later
    // "3" adds nothing.
    receiver->OnAuthorizationAnswer("2");
    receiver->OnAuthorizationAnswer("3"); // no request pending: nobody to tell
    EXPECT_EQ(got, std::vector<TrackingStatus>{TrackingStatus::Denied});
}
