/*
 * Gives tests a base class that resets the engine's global state before and after each test body.
 * SetUp clears everything, points the engine at a private data directory and the fixture
 * resources, and swaps the log sink for one that collects messages in memory; TearDown clears
 * again, puts the old sink back and deletes the directory. A test in between creates objects,
 * steps frames and looks at the scene or the collected log. A subclass with its own SetUp calls
 * this one first, because the reset and the paths set here would override earlier settings.
 */
#pragma once
// A clean world for each test: no scenes, no objects, no routines, time at
// zero, resources from tests/fixtures/resources, player data in a fresh
// temporary directory. Frames are stepped explicitly with Frame().
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Subsystem.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The process id keeps test processes that run side by side apart, and the counter does
        // the same for the tests within one process.
        _dataDir = std::filesystem::temp_directory_path() /
                   ("trolleon-test-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        // Process ids come round again, so a directory left by an earlier run could carry old
        // preferences into this test.
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        engine::Application::SetPersistentDataPath(_dataDir.string());
        engine::Application::SetDeviceUniqueIdentifier("test-device-0001");
        engine::Application::SetHeadless(true);
        engine::Prefs::Open((_dataDir / "prefs.json").string());
        engine::Resources::SetRoot(TROLLEON_TEST_FIXTURES "/resources");
        engine::SceneManager::LoadBuildList();
        // The sink captures this and must not outlive the fixture. TearDown takes it out only
        // after the reset, so messages written during shutdown still reach the list.
        _oldSink = engine::PlatformLog::SetSink([this](engine::LogLevel level, std::string_view text) {
            logged.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        ResetAll();
        engine::PlatformLog::SetSink(std::move(_oldSink));
        std::error_code ec;
        // With an error code the call does not throw, so a directory that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(_dataDir, ec);
    }
    static void ResetAll() {
        // Routines and subsystems are stopped while the scene objects still exist; the world and
        // the resource cache are emptied after them.
        engine::Routines::StopAll();
        for (engine::Subsystem* s : engine::Subsystems::All()) s->OnShutdown();
        engine::SceneManager::Reset();
        engine::World::Instance().Clear();
        engine::Resources::ClearCache();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Application::ResetQuit();
    }
    // One frame of the real loop with the given frame time (no window).
    void Frame(float dt = 1.f / 60.f) { engine::Engine::StepWith(dt); }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Finds a part of a message at exactly the given level: a warning is not found with the
    // default level Error.
    bool LoggedContains(const std::string& text, engine::LogLevel level = engine::LogLevel::Error) const {
        for (auto& [l, t] : logged)
            if (l == level && t.find(text) != std::string::npos) return true;
        return false;
    }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    std::vector<std::pair<engine::LogLevel, std::string>> logged;

private:
    static int& Counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path _dataDir;
    engine::PlatformLog::Sink _oldSink;
};

} // namespace testing_support
