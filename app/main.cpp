// trolleon: the game. In a window by default; --headless runs without one.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/RunReport.h"
#include "game/core/G.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Engine.h"
#include "game/core/CommandLine.h"
#include "game/core/DamagedData.h"
#include "game/core/Log.h"
#include "game/level/GameLoop.h"
#include "game/level/SequenceBuilder.h"
#include "game/ui/windows/main/DamagedDataScreen.h"

namespace {
std::atomic<bool> g_stopRequested{false};
extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

// The run's own helpers live beside the game and survive its scene changes.
void AddRunHelpers(const game::CommandLine& cl) {
    auto* go = engine::GameObject::Create("Run");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto* report = go->AddComponent<game::RunReport>();
    report->Configure(cl.levels, stdout);
    if (cl.autoplay) go->AddComponent<game::AutoplayBot>()->SetSteering(!cl.noSteer);
}
} // namespace

int main(int argc, char** argv) {
    game::CommandLine cl;
    try {
        cl = game::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trolleon: %s\n%s", e.what(), game::CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(game::CommandLine::Usage(), stdout);
        return 0;
    }

    engine::EngineOptions options;
    options.headless = cl.headless;
    options.render = cl.headless ? cl.render || !cl.screenshot.empty() : true;
    options.frames = cl.frames;
    if (cl.seed) {
        options.hasSeed = true;
        options.seed = *cl.seed;
    } else if (cl.headless) {
        options.hasSeed = true; // headless runs repeat unless told otherwise
    }
    options.dataDir = cl.dataDir;
    options.resourcesDir = cl.resourcesDir;
    options.screenshotPath = cl.screenshot;
    options.screenshotFrame = cl.atFrame;
    options.printStats = cl.stats;
    if (!engine::Engine::Init(options)) {
        std::fprintf(stderr, "trolleon: the platform could not start (see the log above)\n");
        return 1;
    }
    // The level sequences drawn after the first round come from the same seed,
    // so a seeded run plays the same levels every time.
    if (options.hasSeed) game::SequenceBuilder::Seed(options.seed);
    engine::SceneManager::sceneLoaded.Add([](engine::Scene* s) { game::Log::Info("Scene loaded: " + s->Name()); });
    engine::SceneManager::sceneUnloaded.Add([](engine::Scene* s) { game::Log::Info("Scene unloaded: " + s->Name()); });

    if (engine::SceneManager::SceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "trolleon: no scenes in the resources store\n");
        engine::Engine::Shutdown();
        return 1;
    }
    // Ending the process (Ctrl+C, a system shutdown) quits as closing the
    // window does, so the game is saved.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::Engine::SetFrameHook([](int) {
        if (g_stopRequested.load()) engine::Application::Quit();
    });
    if (cl.level >= 0) {
        // Only a level this build ships can be asked for.
        auto range = game::GameLoop::ShippedLevelRange();
        if (!range || !game::GameLoop::IsShippedLevel(cl.level)) {
            std::string allowed = range ? game::CommandLine::RangeError("--level", std::to_string(cl.level), std::to_string(range->first),
                                                                         std::to_string(range->second))
                                        : "--level: this build ships no level scenes";
            std::fprintf(stderr, "trolleon: %s\n", allowed.c_str());
            engine::Engine::Shutdown();
            return 2;
        }
        game::G::SetFirstLevelOverride(cl.level);
    }
    AddRunHelpers(cl);
    engine::SceneManager::LoadScene(engine::SceneManager::SceneNameOfBuildIndex(0));
    int code = engine::Engine::Run();
    engine::Engine::Shutdown();
    if (code == 0 && !engine::Engine::ScreenshotOk()) code = 1;
    if (game::DamagedData::Reported()) {
        std::fprintf(stderr, "trolleon: %s (%s)\n", game::DamagedDataScreen::MESSAGE, game::DamagedData::Reason().c_str());
        code = game::DamagedData::EXIT_STATUS;
    }
    return code;
}
