/*
 * Checks that the static reporting calls pass their arguments on to whichever service is
 * installed. Each forwarding test installs a recording service, makes the calls, puts the previous
 * service back and then compares what was recorded. The installed service is shared by the whole
 * process, so a test that left its recorder in place would affect later ones. The naming of
 * locations is tested separately, as it needs no service.
 */
#include <gtest/gtest.h>

#include "game/services/ProductStatistics.h"
#include "game/services/UserAcquisition.h"

using namespace game;

namespace {
// One flat shape for all kinds of report, so that a single list also keeps their order. Fields a
// report does not use stay at their defaults.
struct Report {
    std::string what;
    int a = 0, b = 0;
    std::string text;
    float amount = 0.f;
};

class RecordingProductSDK final : public IProductSDK {
public:
    // Writes to the test's own list, because the recorder itself is given away to UseSDK. The list
    // must outlive the recorder's time as the installed service.
    explicit RecordingProductSDK(std::vector<Report>& out) : _out(out) {}
    void Init() override { _out.push_back({"Init"}); }
    void AddProgressionEvent(EnumProductProgressStatus status, const std::string& progression) override {
        _out.push_back({"Progression", static_cast<int>(status), 0, progression});
    }
    void AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount,
                           const std::string& itemType, const std::string& itemId) override {
        // Joining the three texts with bars lets one comparison catch swapped arguments: "gold",
        // "buff" and "SPEED" become "gold|buff|SPEED".
        _out.push_back({"Resources", static_cast<int>(flow), 0, currency + "|" + itemType + "|" + itemId, amount});
    }
    void AddAdEvent(EnumProductAdAction action, EnumProductAdType type, const std::string& sdk,
                    const std::string& placement) override {
        _out.push_back({"Ad", static_cast<int>(action), static_cast<int>(type), sdk + "|" + placement});
    }

private:
    std::vector<Report>& _out;
};

class RecordingAcquisition final : public IUserAcquisitionSDK {
public:
    explicit RecordingAcquisition(std::vector<std::string>& out) : _out(out) {}
    void Init() override { _out.push_back("Init"); }
    void SendEvent(const std::string& name) override { _out.push_back(name); }

private:
    std::vector<std::string>& _out;
};
} // namespace

TEST(ProductStatisticsTest, CombineLocationNameZeroFillsToAMinimumWidth) {
    // The widths are minimums, two digits for the world and three for the location, so 1234 is
    // kept whole. A minus sign comes on top of the digits: -5 becomes "-005".
    const std::tuple<int, int, const char*> cases[] = {
        {7, 1, "world_01 - location_007"},
        {1234, 100, "world_100 - location_1234"},
        {12, 1, "world_01 - location_012"},
        {0, 0, "world_00 - location_000"},
        {-5, 1, "world_01 - location_-005"},
    };
    for (auto [location, world, expected] : cases)
        EXPECT_EQ(ProductStatistics::CombineLocationName(location, world), expected);
}

TEST(ProductStatisticsTest, ReportsReachTheServiceWithTheirArguments) {
    std::vector<Report> got;
    // UseSDK hands back the service it replaces, which has to be kept for the restore below.
    auto old = ProductStatistics::UseSDK(std::make_unique<RecordingProductSDK>(got));
    ProductStatistics::Init();
    ProductStatistics::LocationEvent(EnumProductProgressStatus::COMPLETE, 12);
    ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SINK, "gold", 150.f, "buff", "SPEED");
    ProductStatistics::AdEvent(EnumProductAdAction::SHOW, EnumProductAdType::REWARDED_VIDEO, "null", "chest");
    ProductStatistics::UseSDK(std::move(old));

    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].what, "Init");
    EXPECT_EQ(got[1].what, "Progression");
    // The enums are recorded as integers, so these checks also pin their numeric values: COMPLETE
    // is 1, SINK 0, SHOW 3 and REWARDED_VIDEO 5.
    EXPECT_EQ(got[1].a, 1);
    EXPECT_EQ(got[1].text, "world_01 - location_012") << "every location is in world 1";
    EXPECT_EQ(got[2].a, 0);
    EXPECT_EQ(got[2].text, "gold|buff|SPEED");
    EXPECT_FLOAT_EQ(got[2].amount, 150.f);
    EXPECT_EQ(got[3].a, 3);
    EXPECT_EQ(got[3].b, 5);
    EXPECT_EQ(got[3].text, "null|chest");

    // Back on the null service: reports go nowhere, without error.
    EXPECT_NO_THROW(ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SOURCES, "gold", 30.f, "offline", "166039439"));
    // An unchanged count shows that the recorder is really detached.
    EXPECT_EQ(got.size(), 4u);
}

TEST(UserAcquisitionTest, ForwardsToTheService) {
    std::vector<std::string> got;
    auto old = UserAcquisition::UseSDK(std::make_unique<RecordingAcquisition>(got));
    UserAcquisition::Init();
    UserAcquisition::SendEvent("level_5");
    UserAcquisition::UseSDK(std::move(old));
    EXPECT_EQ(got, (std::vector<std::string>{"Init", "level_5"}));
}
