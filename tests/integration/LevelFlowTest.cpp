// The level's own rules, played in the real game: the win threshold at the
// finish, a finish reached twice, the launch delay after the play camera, the
// 2 s wait after the throw, and a restart after a loss.
#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraManager.h"
#include "game/gameplay/pile/PlayerCart.h"
#include "game/gameplay/track/PlayerMovement.h"
#include "game/level/GameLoop.h"
#include "game/level/Session.h"
#include "game/persistence/GameData.h"
#include "game/persistence/Persister.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/ui/windows/run/InputHintWindow.h"
#include "game/ui/windows/run/PauseWindow.h"
#include "game/ui/windows/run/ProductCounterPresenter.h"
#include "tests/integration/GameBootFixture.h"

using namespace game;

namespace {

class LevelFlowTest : public testing_support::GameBootTest {
protected:
    // Boots to the main window of the first level and subscribes to its end.
    Level* BootToLevel() {
        Boot();
        if (!RunUntil([] { return Visible<MainWindow>() && Level::Current(); }, 60 * 20)) return nullptr;
        if (!ClaimTimeRewards()) return nullptr;
        Level* level = Level::Current();
        level->OnFinished.Add([this](LevelGoalResult r) { results.push_back(r); });
        return level;
    }
    int Count(LevelGoalResult r) const { return static_cast<int>(std::count(results.begin(), results.end(), r)); }
    std::vector<LevelGoalResult> results;
};

// The threshold itself is the finish line's table; here the whole game takes
// two products at its finish as one win, however often the line is touched.
TEST_F(LevelFlowTest, TheFinishNeedsTwoProductsAndCountsOnce) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    level->Character()->SetCollectedProductsScore(2);
    level->OnPlayerReachedFinish();
    level->OnPlayerReachedFinish(); // a second contact with the finish line
    EXPECT_EQ(CameraManager::GetActiveCamera()->type, CameraTypeEnum::FINISH);
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 60 * 15));
    Frames(60 * 3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], LevelGoalResult::SUCCESS);
    EXPECT_TRUE(Visible<WinWindow>());
}

TEST_F(LevelFlowTest, ThePlayCameraComesAtOnceAndTheRunnerHalfASecondLater) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    auto* movement = level->Character()->Movement();
    G::Instance()->Game()->LaunchLevel();
    Frame();
    EXPECT_EQ(CameraManager::GetActiveCamera()->type, CameraTypeEnum::PLAY);
    Frames(24); // 0.4 s
    EXPECT_FALSE(movement->UsesInput());
    Frames(12); // past 0.5 s
    EXPECT_TRUE(movement->UsesInput());
}

TEST_F(LevelFlowTest, AWinIsReportedTwoSecondsAfterTheThrowNotAtTheLine) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    level->Character()->SetCollectedProductsScore(5);
    level->OnPlayerReachedFinish();
    ASSERT_TRUE(level->Character()->IsMovingToCashBox());
    ASSERT_TRUE(RunUntil([&] { return !level->Character()->IsMovingToCashBox(); }, 60 * 15));
    const double thrownAt = engine::Time::TimeSinceStart();
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 60 * 5));
    EXPECT_NEAR(engine::Time::TimeSinceStart() - thrownAt, 2.f, 0.1f);
    EXPECT_EQ(results, (std::vector<LevelGoalResult>{LevelGoalResult::SUCCESS}));
}

TEST_F(LevelFlowTest, ALossRestartsTheSameLevelWithoutPayOrProgress) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    const uint32_t levelId = Save::Progress().LevelId();
    const uint32_t coins = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    level->Character()->SetCollectedProductsScore(1);
    level->OnPlayerReachedFinish();
    ASSERT_TRUE(RunUntil([] { return Visible<LoseWindow>(); }, 60 * 5));
    ASSERT_TRUE(RunUntil([&] { return Tap<LoseWindow>("Skip"); }, 60 * 6));
    ASSERT_TRUE(RunUntil([&] { return Level::Current() && Level::Current() != level && Visible<MainWindow>(); }, 60 * 20));
    EXPECT_TRUE(LoggedContains("Level != null", engine::LogLevel::Warning));
    EXPECT_EQ(Save::Progress().LevelId(), levelId);
    EXPECT_EQ(Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN), coins);
    // The level scene played is unloaded before its fresh copy loads: one level scene.
    std::vector<std::string> levelScenes;
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
        if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i); scene && scene->Name().rfind("Level ", 0) == 0)
            levelScenes.push_back(scene->Name());
    EXPECT_EQ(levelScenes, std::vector<std::string>{"Level " + std::to_string(levelId)});
}

// The steering hint teaches the swipe on the tutorial levels only.
TEST_F(LevelFlowTest, TheSteeringHintShowsOnTutorialLevelsOnly) {
    const struct { int level; bool hint; } cases[] = {{1, true}, {3, true}, {4, false}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        G::SetFirstLevelOverride(c.level);
        Level* level = BootToLevel();
        G::SetFirstLevelOverride(-1);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->Number(), static_cast<uint32_t>(c.level));
        ASSERT_TRUE(Tap<MainWindow>("Play"));
        Frames(5);
        EXPECT_EQ(Visible<InputHintWindow>(), c.hint);
        EXPECT_TRUE(Visible<ProductCounterPresenter>());
        ResetAll();
        ResetGame();
        SetUp();
    }
}

// The next level after a win and the same level after a loss: on the first
// frame the new level scene exists, the camera already looks at its runner
// and cart (not at the track while the rig drifts in from the old finish).
TEST_F(LevelFlowTest, TheFirstFrameOfTheNextLevelShowsTheRunnerAndCart) {
    for (int score : {5, 1}) {
        SCOPED_TRACE(score);
        Level* level = BootToLevel();
        ASSERT_NE(level, nullptr);
        level->Character()->SetCollectedProductsScore(score);
        level->OnPlayerReachedFinish();
        if (score >= Level::WinThreshold) {
            ASSERT_TRUE(RunUntil([] { return Visible<WinWindow>(); }, 60 * 15));
            ASSERT_TRUE(RunUntil([&] { return Tap<WinWindow>("Skip"); }, 60 * 6));
        } else {
            ASSERT_TRUE(RunUntil([] { return Visible<LoseWindow>(); }, 60 * 5));
            ASSERT_TRUE(RunUntil([&] { return Tap<LoseWindow>("Skip"); }, 60 * 6));
        }
        ASSERT_TRUE(RunUntil([&] { return Level::Current() && Level::Current() != level; }, 60 * 20));
        Level* next = Level::Current();
        ASSERT_NE(next->Character(), nullptr);
        engine::Camera* camera = CameraManager::Main();
        ASSERT_NE(camera, nullptr);
        auto& runner = next->Character()->GetTransform();
        for (engine::Vector3 p : {runner.Position(), runner.Position() + runner.Forward() * 1.2f}) {
            engine::Vector3 v = camera->WorldToViewportPoint(p);
            EXPECT_GT(v.z, 0.f);
            EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f) << v.x << ", " << v.y;
        }
        ResetAll();
        ResetGame();
        SetUp();
    }
}

TEST_F(LevelFlowTest, APauseSavesOnceAndAResumeDoesNotSave) {
    ASSERT_NE(BootToLevel(), nullptr);
    auto saves = [this] {
        return std::count_if(logged.begin(), logged.end(), [](auto& l) { return l.second.find("Saved to file: ") != std::string::npos; });
    };
    const auto before = saves();
    engine::Engine::NotifyPause(true);
    EXPECT_EQ(saves(), before + 1);
    engine::Engine::NotifyPause(false);
    Frames(3);
    EXPECT_EQ(saves(), before + 1);
}

// The game writes the save at the end of a frame in which progress changed,
// once however many changes the frame made, and not in frames without one.
TEST_F(LevelFlowTest, AWinIsSavedOnceAtTheEndOfItsFrame) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    auto saves = [this] {
        return std::count_if(logged.begin(), logged.end(), [](auto& l) { return l.second.find("Saved to file: ") != std::string::npos; });
    };
    const auto before = saves();
    Frames(30);
    EXPECT_EQ(saves(), before) << "nothing changed, nothing written";
    const uint32_t coins = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN); // day 1's, claimed
    level->Character()->SetCollectedProductsScore(7);
    level->OnPlayerReachedFinish();
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 60 * 15));
    // The win paid coins and advanced the progress in the frame that just ended.
    EXPECT_EQ(saves(), before + 1);
    game::DataSave onDisk;
    ASSERT_TRUE(game::Persister::LoadFromFile(onDisk, G::Instance()->Data()->DataFile(), G::Instance()->Data()->AesSecret()).IsOk());
    EXPECT_EQ(onDisk.local->progress.completed, 1u);
    ASSERT_FALSE(onDisk.local->inventory.purchased.empty());
    EXPECT_EQ(onDisk.local->inventory.purchased[0].amount, coins + 7u);
    Frames(10);
    EXPECT_EQ(saves(), before + 1);
}

// Under the pause card the run stands still: a finger steering across the
// card, the dimmed scene or the card's own buttons neither moves the runner
// (now or once the run goes on) nor drops the card; Continue still does.
TEST_F(LevelFlowTest, SteeringUnderThePauseCardNeitherMovesTheRunnerNorDropsTheCard) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    G::Instance()->Game()->LaunchLevel();
    Frames(60);
    PlayerMovement* movement = level->Character()->Movement();
    auto* input = level->Character()->GetGameObject().GetComponent<PlayerInput>();
    ASSERT_TRUE(movement->UsesInput());
    ASSERT_NE(input, nullptr);
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frames(30);
    ASSERT_TRUE(Visible<PauseWindow>());
    const float offset = input->OffsetInput();
    const float lateral = movement->CharacterTransform()->LocalPosition().x;

    auto* pause = Windows()->GetWindow<PauseWindow>();
    auto centreOf = [&](const char* name) {
        for (engine::Button* b : pause->GetGameObject().GetComponentsInChildren<engine::Button>())
            if (b->GetGameObject().Name() == name) {
                auto c = b->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
                return engine::Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
            }
        ADD_FAILURE() << "no " << name;
        return engine::Vector2(0.f);
    };
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const struct {
        const char* what;
        engine::Vector2 from;
        float dx;
    } strokes[] = {
        {"across the dimmed run", {w * 0.5f, h * 0.3f}, w * 0.4f},
        {"back across the dimmed run", {w * 0.8f, h * 0.2f}, -w * 0.6f},
        {"a short swipe on Continue", centreOf("ContinueButton"), w * 0.08f},
        {"a short swipe on Main menu", centreOf("MainMenuButton"), -w * 0.08f},
    };
    for (const auto& s : strokes) {
        SCOPED_TRACE(s.what);
        engine::Input::InjectPointerDown(s.from);
        Frame();
        for (int i = 1; i <= 10; ++i) {
            engine::Input::InjectPointerMove(s.from + engine::Vector2(s.dx * static_cast<float>(i) / 10.f, 0.f));
            Frame();
        }
        engine::Input::InjectPointerUp(s.from + engine::Vector2(s.dx, 0.f));
        Frames(3);
        EXPECT_TRUE(Visible<PauseWindow>());
        EXPECT_FLOAT_EQ(input->OffsetInput(), offset);
        EXPECT_FLOAT_EQ(movement->CharacterTransform()->LocalPosition().x, lateral);
    }

    ASSERT_TRUE(Tap<PauseWindow>("Continue"));
    Frames(30);
    EXPECT_FALSE(Visible<PauseWindow>());
    EXPECT_FLOAT_EQ(input->OffsetInput(), offset);
    EXPECT_NEAR(movement->CharacterTransform()->LocalPosition().x, lateral, 1e-3f);
}

// The main window over the start view at every phone shape: the runner and
// his cart (every renderer of theirs, by its bounds as the camera sees them)
// stand clear above the row of upgrades, and the row does not hide them.
TEST_F(LevelFlowTest, TheRunnerAndCartStandClearOfTheUpgradesOnTheMainWindow) {
    Level* level = BootToLevel();
    ASSERT_NE(level, nullptr);
    // One start view, the screen's shape changed under it as a resized
    // window would: the canvases and the camera's width follow.
    const struct { int w, h; } shapes[] = {{405, 720}, {360, 780}, {360, 800}, {600, 800}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Screen::SetSize(shape.w, shape.h);
        Frames(20);
        engine::Camera* camera = CameraManager::Main();
        ASSERT_NE(camera, nullptr);
        // The screen rectangle of what is drawn of the runner and the cart.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        int drawn = 0;
        for (engine::GameObject* root : {&level->Character()->GetGameObject(), &level->Character()->Cart()->GetGameObject()})
            for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>()) {
                if (!r->GetGameObject().ActiveInHierarchy() || !r->Enabled()) continue;
                const engine::Bounds b = r->WorldBounds();
                const engine::Vector3 lo = b.Min(), hi = b.Max();
                for (int k = 0; k < 8; ++k) {
                    const engine::Vector3 c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
                    const engine::Vector3 p = camera->WorldToScreenPoint(c);
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
                ++drawn;
            }
        ASSERT_GT(drawn, 0);
        EXPECT_GT(x0, 0.f);
        EXPECT_LT(x1, static_cast<float>(shape.w));
        EXPECT_LT(y1, static_cast<float>(shape.h));
        auto* main = Windows()->GetWindow<MainWindow>();
        ASSERT_TRUE(main && main->IsVisible());
        int buffs = 0;
        for (engine::RectTransform* t : main->GetGameObject().GetComponentsInChildren<engine::RectTransform>()) {
            if (t->GetGameObject().Name().rfind("Buff:", 0) != 0 || !t->GetGameObject().ActiveInHierarchy()) continue;
            ++buffs;
            const auto k = t->GetWorldCorners();
            const bool apart = k[2].x <= x0 || k[0].x >= x1 || k[2].y <= y0 || k[0].y >= y1;
            EXPECT_TRUE(apart) << t->GetGameObject().Name() << " (" << k[0].x << ", " << k[0].y << " to " << k[2].x << ", " << k[2].y
                               << ") covers the runner and cart (" << x0 << ", " << y0 << " to " << x1 << ", " << y1 << ")";
        }
        EXPECT_EQ(buffs, 3);
    }
    engine::Screen::SetSize(405, 720);
}

} // namespace
