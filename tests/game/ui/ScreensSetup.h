#pragma once
// What the game's windows lean on, set up as the game does it but without the
// rest of the game: the shipped resources and layers, a fresh save, a fixed
// network time, the ad service, the camera rig and "Main/Windows".
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "game/camera/CameraManager.h"
#include "game/core/Assets.h"
#include "game/economy/Save.h"
#include "game/persistence/NetTime.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"

namespace testing_support {

struct ScreensSetup {
    // Sets `windows` to the initialised controller. Called last in a SetUp: a
    // missing piece is a fatal failure there and the test body does not run.
    static void Open(game::WindowsController*& windows) {
        engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        ASSERT_TRUE(engine::Layers::DefineFromResources());
        game::Save::Reset();
        game::NetTime::SetSource([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1772892309)); });
        game::Ads::Init();
        game::CameraManager::Init();
        windows = game::Assets::CreateImmortal<game::WindowsController>("Main/Windows");
        ASSERT_NE(windows, nullptr);
        windows->Init();
    }
    static void Close() {
        game::Ads::Reset();
        game::NetTime::SetSource(nullptr);
        game::Save::Reset();
    }
};

} // namespace testing_support
