#pragma once
// The real game booted headless from the built resources store, with helpers
// to run frames until something shows and to tap controls as a finger does.
#include <filesystem>
#include <functional>
#include <string>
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
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "game/ui/windows/run/LoseWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/run/WinWindow.h"
#include "tests/engine/EngineTestFixture.h"

namespace testing_support {

using namespace ::game;

class GameBootTest : public testing_support::EngineTest {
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
        ASSERT_TRUE(engine::Layers::DefineFromResources());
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
    // A new player's first start shows the daily reward over the main window:
    // claimed here, and the coin flight waited out, so a test starts from a
    // free main window. Nothing to do when no reward is due.
    bool ClaimTimeRewards() {
        for (int i = 0; i < 60 * 20; ++i) {
            if (!Visible<DailyWindow>() && !Visible<OfflineWindow>() && Visible<MainWindow>()) {
                Frames(2);
                if (!Visible<DailyWindow>() && !Visible<OfflineWindow>()) return true;
            }
            // While the coins fly there is nothing to tap: frames go on.
            const bool tapped = (Visible<DailyWindow>() && Tap<DailyWindow>("Skip")) ||
                                (Visible<OfflineWindow>() && Tap<OfflineWindow>("Skip"));
            if (!tapped) Frame();
        }
        return false;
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

} // namespace testing_support
