/*
 * Tests the level analytics, which come into being with the SDK component and append one JSON line
 * to a file for each call. A test starts the component, takes a level's record by number, chains
 * calls on it and reads the file back. The cases cover the identity of records, the exact content
 * of the lines, elapsed time and a file that cannot be written. The analytics are static, so the
 * fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "game/services/QuenvarSDK.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game::Quenvar;
using nlohmann::json;

class QuenvarSDKTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QuenvarSDK::Reset();
    }
    void TearDown() override {
        QuenvarSDK::Reset();
        EngineTest::TearDown();
    }
    // Adding the component is enough to create the analytics; no further call is needed before
    // using the returned reference.
    AnalyticsManager& Start() {
        engine::GameObject::Create("QuenvarSDK")->AddComponent<QuenvarSDK>();
        EXPECT_NE(QuenvarSDK::Analytics(), nullptr);
        return *QuenvarSDK::Analytics();
    }
    // Reads the file afresh on each call, so it shows everything written up to then. If the file
    // does not exist, the result is an empty list.
    std::vector<std::string> Lines() const {
        std::ifstream in(DataDir() / "analytics.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

TEST_F(QuenvarSDKTest, AnalyticsExistsOnceTheObjectIsAlive) {
    EXPECT_EQ(QuenvarSDK::Analytics(), nullptr);
    AnalyticsManager& a = Start();
    engine::GameObject::Create("Second")->AddComponent<QuenvarSDK>();
    EXPECT_EQ(QuenvarSDK::Analytics(), &a) << "a second SDK object keeps the first one's records";
}

TEST_F(QuenvarSDKTest, ShippedTemplateFillsTheAnalytics) {
    engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    engine::GameObject* tpl = engine::Resources::LoadTemplate("Main/QuenvarSDK");
    ASSERT_NE(tpl, nullptr);
    // Instantiating the template must bring the component to life by itself, since nothing here
    // adds it by hand.
    engine::Instantiate(*tpl);
    EXPECT_NE(QuenvarSDK::Analytics(), nullptr);
}

TEST_F(QuenvarSDKTest, OneRecordPerLevelNumber) {
    AnalyticsManager& a = Start();
    // Holding a reference across further GetLevel calls is part of what is tested: asking for
    // level 3 again must give the same object, not a copy.
    ILevel& three = a.GetLevel(3);
    EXPECT_EQ(&a.GetLevel(3), &three);
    EXPECT_NE(&a.GetLevel(4), &three);
    EXPECT_EQ(&three.ProgressionComplete(), &three) << "calls chain on the same record";
}

TEST_F(QuenvarSDKTest, EachCallIsOneWellFormedLine) {
    AnalyticsManager& a = Start();
    a.GetLevel(5).ProgressionStart();
    a.GetLevel(5).ProgressionComplete().EarnMoney(30, 120);
    a.GetLevel(6).ProgressionFailed().Score(7).Progression(40).PostTime().Skip().Reset();
    a.GetLevel(6).CustomEvent("quote \" and\nnew line").CustomEvent("ratio", 0.5f).CustomEvent("bad", NAN);

    const std::vector<std::string> lines = Lines();
    struct Want {
        int level;
        const char* op;
        json args;
    };
    // Two entries expect null for different reasons. PostTime has no start to count from, because
    // only level 5 was started, and NAN has no JSON form. The ratio 0.5 is exact in binary, so it
    // survives the trip through text and can be compared for equality.
    const std::vector<Want> want = {
        {5, "ProgressionStart", json::array()},
        {5, "ProgressionComplete", json::array()},
        {5, "EarnMoney", {30, 120}},
        {6, "ProgressionFailed", json::array()},
        {6, "Score", {7}},
        {6, "Progression", {40}},
        {6, "PostTime", {nullptr}},
        {6, "Skip", json::array()},
        {6, "Reset", json::array()},
        {6, "CustomEvent", {"quote \" and\nnew line"}},
        {6, "CustomEvent", {"ratio", 0.5}},
        {6, "CustomEvent", {"bad", nullptr}},
    };
    ASSERT_EQ(lines.size(), want.size());
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // With exceptions turned off, a malformed line gives a discarded value, and the check
        // below fails with that line in the trace.
        json j = json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        ASSERT_TRUE(j.contains("time"));
        EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso));
        EXPECT_EQ(j["level"], want[i].level);
        EXPECT_EQ(j["operation"], want[i].op);
        EXPECT_EQ(j["args"], want[i].args);
    }
}

TEST_F(QuenvarSDKTest, PostTimeCountsFromTheStart) {
    AnalyticsManager& a = Start();
    a.GetLevel(1).ProgressionStart();
    Frames(30, 0.1f); // three seconds of real time in the stepped clock
    a.GetLevel(1).PostTime();
    json j = json::parse(Lines().back());
    // The tolerance absorbs the rounding of thirty added steps of 0.1f.
    EXPECT_NEAR(j["args"][0].get<double>(), 3.0, 0.01);
}

TEST_F(QuenvarSDKTest, UnwritableFileIsReportedOnceAndNeverThrows) {
    AnalyticsManager& a = Start();
    std::filesystem::create_directories(DataDir() / "analytics.jsonl"); // a folder where the file should be
    // Two operations mean two failed writes, while the count below allows a single warning.
    EXPECT_NO_THROW(a.GetLevel(1).ProgressionStart().ProgressionFailed());
    int warnings = 0;
    for (auto& [level, text] : logged)
        if (level == engine::LogLevel::Warning && text.find("Analytics: cannot write") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}
