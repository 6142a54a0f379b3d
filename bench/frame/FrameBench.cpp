// trolleon_framebench: the game itself, headless with rendering, on one level
// played by the bot for a stretch of game time. Reports the CPU time per frame
// (median and 99th percentile, split into update, physics and render
// submission), draw calls per frame, peak memory, and the start-up time from
// process start to the main window shown.
//
//   trolleon_framebench [--level N] [--seconds S] [--resources DIR]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/G.h"
#include "game/level/Level.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();

struct Series {
    std::vector<double> v;
    double Median() { return At(0.5); }
    double P99() { return At(0.99); }
    double At(double q) {
        if (v.empty()) return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, static_cast<size_t>(q * double(s.size() - 1) + 0.5))];
    }
};

bool MainWindowShown() {
    game::G* g = game::G::Instance();
    return g && g->Windows() && g->Windows()->IsWindowVisible<game::MainWindow>() && game::Level::Current();
}
} // namespace

int main(int argc, char** argv) {
    int level = -1;
    double seconds = 30;
    std::string resources = TROLLEON_BUILT_RESOURCES;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--level") level = std::atoi(argv[i + 1]);
        else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--resources") resources = argv[i + 1];
    }
    auto data = std::filesystem::temp_directory_path() / ("trolleon-framebench-" + std::to_string(::getpid()));
    engine::EngineOptions options;
    options.headless = true;
    options.render = true;
    options.hasSeed = true;
    options.seed = 1;
    options.dataDir = data.string();
    options.resourcesDir = resources;
    if (!engine::Engine::Init(options)) return 1;
    if (level >= 0) game::G::SetFirstLevelOverride(level);
    auto* bot = engine::GameObject::Create("Bot");
    engine::SceneManager::DontDestroyOnLoad(bot);
    bot->AddComponent<game::AutoplayBot>();
    engine::SceneManager::LoadScene(engine::SceneManager::SceneNameOfBuildIndex(0));

    int guard = 0;
    while (!MainWindowShown() && guard++ < 60 * 60) engine::Engine::Step();
    double startup = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();

    Series update, physics, render, total, draws;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Step();
        const auto& t = engine::Engine::LastFrameTimings();
        update.v.push_back(t.update);
        physics.v.push_back(t.physics);
        render.v.push_back(t.render);
        total.v.push_back(t.total);
        draws.v.push_back(engine::RenderSystem::LastFrameStats().drawCalls);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("level %d, %d frames (%.0f s of play)\n", level, frames, seconds);
    std::printf("start-up to main window: %.0f ms\n", startup);
    std::printf("frame ms    median   p99\n");
    std::printf("  update   %7.2f %7.2f\n", update.Median(), update.P99());
    std::printf("  physics  %7.2f %7.2f\n", physics.Median(), physics.P99());
    std::printf("  render   %7.2f %7.2f\n", render.Median(), render.P99());
    std::printf("  total    %7.2f %7.2f\n", total.Median(), total.P99());
    std::printf("draw calls per frame: median %.0f, p99 %.0f, max %.0f\n", draws.Median(), draws.P99(), draws.At(1.0));
    std::printf("peak memory: %.1f MiB\n", ru.ru_maxrss / 1024.0);
    engine::Engine::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
