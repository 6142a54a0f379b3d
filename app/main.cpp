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
#include "game/autoplay/ScriptRunner.h"
#include "game/autoplay/TestScript.h"
#include "game/autoplay/WallClock.h"
#include "game/core/G.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Engine.h"
#include "game/core/CommandLine.h"
#include "game/core/DamagedData.h"
#include "game/core/Log.h"
#include "game/level/GameLoop.h"
#include "game/level/SequenceBuilder.h"
#include "game/ui/windows/main/DamagedDataScreen.h"
#include "game/ui/windows/testing/TestPlayHotkey.h"

namespace {
std::atomic<bool> g_stopRequested{false};
extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

// The run's own helpers live beside the game and survive its scene changes.
// A script gets a bot that does nothing until the script says `play`.
game::ScriptRunner* AddRunHelpers(const game::CommandLine& cl, std::vector<game::ScriptCommand> script) {
    auto* go = engine::GameObject::Create("Run");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto* report = go->AddComponent<game::RunReport>();
    report->Configure(cl.levels, stdout);
    game::AutoplayBot* bot = nullptr;
    if (cl.autoplay) {
        bot = go->AddComponent<game::AutoplayBot>();
        bot->SetSteering(!cl.noSteer);
    }
    if (cl.script.empty()) return nullptr;
    if (!bot) {
        bot = go->AddComponent<game::AutoplayBot>();
        bot->SetSteering(false);
        bot->SetPressing(false);
    }
    auto* runner = go->AddComponent<game::ScriptRunner>();
    runner->Configure(std::move(script), bot);
    return runner;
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
        std::fputs(game::TestScript::Help(), stdout);
        return 0;
    }
    const bool rendering = cl.headless ? cl.render || !cl.screenshot.empty() : true;
    // A script is read whole before anything runs: a faulty line stops the
    // run before its first frame.
    std::vector<game::ScriptCommand> script;
    if (!cl.script.empty()) {
        game::TestScript::Result parsed = game::TestScript::Load(cl.script);
        if (!parsed.error && !rendering)
            for (const game::ScriptCommand& c : parsed.commands)
                if (c.kind == game::ScriptCommand::Kind::Screenshot) {
                    parsed.error = game::ScriptError{c.line, "screenshot needs --render"};
                    break;
                }
        if (parsed.error) {
            std::fprintf(stderr, "%s\n", parsed.error->Message().c_str());
            return game::ScriptRunner::FAILED_EXIT_CODE;
        }
        script = std::move(parsed.commands);
    }

    engine::EngineOptions options;
    options.headless = cl.headless;
    options.render = rendering;
    options.width = cl.width;
    options.height = cl.height;
    // Scripted headless runs draw only the frames their screenshots keep.
    options.drawOnRequest = cl.headless && !cl.script.empty() && cl.screenshot.empty();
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
    game::TestPlayHotkey::OpenAtStart(cl.testWindow);
    game::G::SetShowConsentPrompt(cl.consentPrompt);
    if (cl.now) game::WallClock::Start(game::WallClock::TimePoint(std::chrono::seconds(*cl.now)));
    engine::Ref<game::ScriptRunner> runner(AddRunHelpers(cl, std::move(script)));
    engine::SceneManager::LoadScene(engine::SceneManager::SceneNameOfBuildIndex(0));
    int code = engine::Engine::Run();
    // The runner's verdict, read before the world is cleared; the game was
    // saved on the way out either way.
    const bool scriptFailed = runner && runner->Failed();
    engine::Engine::Shutdown();
    // Damaged data ends everything else, a script included.
    if (game::DamagedData::Reported()) {
        std::fprintf(stderr, "trolleon: %s (%s)\n", game::DamagedDataScreen::MESSAGE, game::DamagedData::Reason().c_str());
        return game::DamagedData::EXIT_STATUS;
    }
    if (scriptFailed) return game::ScriptRunner::FAILED_EXIT_CODE;
    if (code == 0 && !engine::Engine::ScreenshotOk()) code = 1;
    // A headless run (a test, a soak) must not pass while nothing it played
    // was kept: after its summary it ends with status 4.
    if (code == 0 && cl.headless && game::G::ProgressUnsaved()) {
        std::fprintf(stderr, "trolleon: progress could not be saved (see the log above)\n");
        code = 4;
    }
    return code;
}
