// The real game, booted headless from the built resources store: main window,
// play pressed through the input system, the bot steers the run, the win
// window, skip, the next level; then a restart on the same data directory.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/integration/GameBootFixture.h"

using namespace game;

namespace {

using GameFlowTest = testing_support::GameBootTest;

TEST_F(GameFlowTest, PlayWinSkipAndTheNextLevelThenTheSaveSurvivesARestart) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Visible<MainWindow>() && Level::Current() != nullptr; }, 60 * 20)) << "no main window";
    ASSERT_TRUE(ClaimTimeRewards());
    const int completedBefore = Save::Progress().CompletedLevels();
    const uint32_t coinsBefore = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    Level* first = Level::Current();

    ASSERT_TRUE(Tap<MainWindow>("Play"));
    EXPECT_FALSE(Visible<MainWindow>());
    auto* botObject = engine::GameObject::Create("Bot");
    botObject->AddComponent<AutoplayBot>()->SetPressing(false);

    ASSERT_TRUE(RunUntil([] { return Visible<WinWindow>() || Visible<LoseWindow>(); }, 60 * 180)) << "the run never ended";
    ASSERT_TRUE(Visible<WinWindow>()) << "the bot lost the first level";
    const uint32_t score = first->Character()->CollectedProductsScore();
    EXPECT_GE(score, 2u);
    EXPECT_EQ(Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN), coinsBefore + score);
    EXPECT_EQ(Save::Progress().CompletedLevels(), completedBefore + 1);

    // The skip control shows up after its delay; tapping it flies the coins
    // and loads the level the progress names now.
    ASSERT_TRUE(RunUntil([&] { return Tap<WinWindow>("Skip"); }, 60 * 6)) << "no skip control";
    ASSERT_TRUE(RunUntil([&] { return Level::Current() && Level::Current() != first && Visible<MainWindow>(); }, 60 * 20))
        << "the next level did not come";

    std::ifstream analytics(DataDir() / Quenvar::AnalyticsManager::FILE_NAME);
    std::string all((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    // One level record: started, completed, and the money earned against the balance before it.
    const std::string record = "\"level\":" + std::to_string(completedBefore);
    EXPECT_NE(all.find(record + ",\"operation\":\"ProgressionStart\""), std::string::npos) << all;
    EXPECT_NE(all.find(record + ",\"operation\":\"ProgressionComplete\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"EarnMoney\",\"args\":[" + std::to_string(score) + "," + std::to_string(coinsBefore) + "]"),
              std::string::npos)
        << all;

    const uint32_t coins = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    const uint32_t level = Save::Progress().LevelId();
    QuitAndRestart();
    ASSERT_TRUE(RunUntil([] { return Visible<MainWindow>() && Level::Current() != nullptr; }, 60 * 20));
    EXPECT_EQ(Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN), coins);
    EXPECT_EQ(Save::Progress().LevelId(), level);
    EXPECT_EQ(Save::Progress().CompletedLevels(), completedBefore + 1);
}

TEST_F(GameFlowTest, ALevelNumberWithoutASceneIsLoggedAndTheGameGoesOn) {
    G::SetFirstLevelOverride(9999);
    Boot();
    EXPECT_TRUE(RunUntil([this] { return LoggedContains("Failed to load level"); }, 60 * 20));
    G::SetFirstLevelOverride(-1);
    Frames(5);
    EXPECT_NE(G::Instance(), nullptr);
}

} // namespace
