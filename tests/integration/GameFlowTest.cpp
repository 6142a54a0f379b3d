// The real game, booted headless from the built resources store: main window,
// play pressed through the input system, the bot steers the run, the win
// window, skip, the next level; then a restart on the same data directory.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/G.h"
#include "game/economy/Save.h"
#include "game/economy/TimeRewards.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/level/GameSettings.h"
#include "game/level/Level.h"
#include "game/services/Ads.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/QuenvarSDK.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

namespace {

class GameFlowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetGame();
        engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        DefineGameLayers();
    }
    // The game's layer names, as the engine reads them at start-up.
    static void DefineGameLayers() {
        auto bytes = engine::Resources::ReadBytes("layers.json");
        ASSERT_TRUE(bytes.has_value());
        auto j = nlohmann::json::parse(bytes->begin(), bytes->end());
        for (auto it = j.begin(); it != j.end(); ++it) engine::Layers::Define(std::stoi(it.key()), it.value().get<std::string>());
    }
    void TearDown() override {
        ResetGame();
        EngineTest::TearDown();
    }
    static void ResetGame() {
        Save::Reset();
        GameSettings::Reset();
        TimeRewards::Reset();
        Ads::Reset();
        Quenvar::QuenvarSDK::Reset();
    }
    void Boot() { engine::SceneManager::LoadScene(engine::SceneManager::SceneNameOfBuildIndex(0)); }
    // Quitting as the platform does: every component hears it, then the world goes.
    void QuitAndRestart() {
        engine::World::Instance().BroadcastQuit();
        ResetAll();
        ResetGame();
        engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        engine::SceneManager::LoadBuildList();
        DefineGameLayers();
        Boot();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static WindowsController* Windows() {
        G* g = G::Instance();
        return g ? g->Windows() : nullptr;
    }
    template <class W> static bool Visible() {
        auto* w = Windows();
        return w && w->IsWindowVisible<W>();
    }
    // A finger tap on the named, active, interactable button of the window.
    template <class W> bool Tap(const std::string& name) {
        auto* window = Windows() ? Windows()->GetWindow<W>() : nullptr;
        if (!window) return false;
        for (engine::Button* b : window->GetGameObject().template GetComponentsInChildren<engine::Button>()) {
            // The control is named on its object or on its holder (a skip button's "Button" child).
            const engine::Transform* holder = b->GetTransform().Parent();
            if (b->GetGameObject().Name().find(name) == std::string::npos &&
                (!holder || holder->GetGameObject().Name().find(name) == std::string::npos))
                continue;
            if (!b->GetGameObject().ActiveInHierarchy() || !b->IsInteractable()) continue;
            auto c = b->GetGameObject().template GetComponent<engine::RectTransform>()->GetWorldCorners();
            engine::Vector2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
            engine::Input::InjectPointerDown(at);
            Frame();
            engine::Input::InjectPointerUp(at);
            Frame();
            return true;
        }
        return false;
    }
};

TEST_F(GameFlowTest, PlayWinSkipAndTheNextLevelThenTheSaveSurvivesARestart) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Visible<MainWindow>() && Level::Current() != nullptr; }, 60 * 20)) << "no main window";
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
