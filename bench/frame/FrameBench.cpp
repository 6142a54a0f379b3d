// trolleon_framebench: the game itself, headless, on one level played by the
// bot for a stretch of game time. Reports the CPU time per frame (median and
// 99th percentile, split into update, physics and render submission; thread
// CPU time, so a busy machine does not inflate it), the physics step, draw
// calls, triangles and bytes uploaded to the GPU per frame, the number of
// scene objects, peak memory, and the start-up time from process start to the
// main window shown (with a time server that refuses at once: no network).
//
//   trolleon_framebench [--level N] [--seconds S] [--no-render] [--resources DIR]
//   trolleon_framebench --all-levels [--jobs J] [--seconds S] [--no-render] [--resources DIR]
//
// --all-levels runs every shipped level in a process of its own (so each has
// its own peak memory), J of them at once, and prints one table.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Engine.h"
#include "engine/render/GraphicsDevice.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/G.h"
#include "game/level/Level.h"
#include "game/persistence/NetTime.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"

extern char** environ;

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();

struct Series {
    std::vector<double> v;
    double Median() const { return At(0.5); }
    double P99() const { return At(0.99); }
    double At(double q) const {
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

struct Options {
    int level = -1;
    double seconds = 30;
    bool render = true;
    bool allLevels = false;
    bool row = false; // one machine-readable line (for --all-levels)
    int jobs = 1;     // levels measured at once by --all-levels
    std::string resources = TROLLEON_BUILT_RESOURCES;
};

struct Result {
    int level = 0;
    size_t objects = 0;
    double startup = 0;    // wall clock
    double startupCpu = 0; // CPU time of the process (every thread)
    Series update, physics, render, total, updatePhysics, step, draws, triangles, uploads;
    Series uploadsBy[static_cast<int>(engine::UploadKind::Count)];
    double peakMiB = 0;
};

Result RunLevel(const Options& o) {
    Result r;
    r.level = o.level;
    auto data = std::filesystem::temp_directory_path() / ("trolleon-framebench-" + std::to_string(::getpid()));
    engine::EngineOptions options;
    options.headless = true;
    options.render = o.render;
    options.hasSeed = true;
    options.seed = 1;
    options.dataDir = data.string();
    options.resourcesDir = o.resources;
    if (!engine::Engine::Init(options)) std::exit(1);
    // This machine has no network: the time server is one that refuses at
    // once, as a phone without network is told, rather than a name lookup
    // that may hang for seconds and measure the machine, not the game.
    game::NetTime::SetServer("http://127.0.0.1:1/", 2000, 1000);
    if (o.level >= 0) game::G::SetFirstLevelOverride(o.level);
    auto* bot = engine::GameObject::Create("Bot");
    engine::SceneManager::DontDestroyOnLoad(bot);
    bot->AddComponent<game::AutoplayBot>();
    engine::SceneManager::LoadScene(engine::SceneManager::SceneNameOfBuildIndex(0));

    int guard = 0;
    while (!MainWindowShown() && guard++ < 60 * 60) engine::Engine::Step();
    r.startup = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    r.startupCpu = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    r.objects = engine::World::Instance().ObjectCount();

    const int frames = static_cast<int>(o.seconds * 60);
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Step();
        const auto& t = engine::Engine::LastFrameTimings();
        r.update.v.push_back(t.update);
        r.physics.v.push_back(t.physics);
        r.render.v.push_back(t.render);
        r.total.v.push_back(t.total);
        r.updatePhysics.v.push_back(t.update + t.physics);
        if (t.physicsSteps > 0) r.step.v.push_back(t.physics / t.physicsSteps);
        if (o.render) {
            // The device's counters hold the whole frame: cameras, shadow pass and the UI.
            const engine::RenderStats& st = engine::GraphicsDevice::Stats();
            r.draws.v.push_back(st.drawCalls);
            r.triangles.v.push_back(st.triangles);
            // The first second loads what the level shows; the steady state is after it.
            if (i >= 60) {
                r.uploads.v.push_back(static_cast<double>(st.uploadedBytes));
                for (int k = 0; k < static_cast<int>(engine::UploadKind::Count); ++k)
                    r.uploadsBy[k].v.push_back(static_cast<double>(st.uploadedBy[k]));
            }
        }
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    r.peakMiB = ru.ru_maxrss / 1024.0;
    engine::Engine::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return r;
}

void PrintLevel(const Options& o, Result& r) {
    std::printf("level %d, %d frames (%.0f s of play)%s\n", o.level, static_cast<int>(o.seconds * 60), o.seconds,
                o.render ? "" : ", not drawn");
    std::printf("scene objects: %zu\n", r.objects);
    std::printf("start-up to main window: %.0f ms (%.0f ms of CPU time)\n", r.startup, r.startupCpu);
    std::printf("frame ms    median   p99\n");
    std::printf("  update   %7.2f %7.2f\n", r.update.Median(), r.update.P99());
    std::printf("  physics  %7.2f %7.2f\n", r.physics.Median(), r.physics.P99());
    std::printf("  upd+phys %7.2f %7.2f\n", r.updatePhysics.Median(), r.updatePhysics.P99());
    std::printf("  step     %7.2f %7.2f\n", r.step.Median(), r.step.P99());
    std::printf("  render   %7.2f %7.2f\n", r.render.Median(), r.render.P99());
    std::printf("  total    %7.2f %7.2f\n", r.total.Median(), r.total.P99());
    if (o.render) {
        std::printf("draw calls per frame: median %.0f, p99 %.0f, max %.0f\n", r.draws.Median(), r.draws.P99(),
                    r.draws.At(1.0));
        std::printf("triangles per frame: median %.0f, p99 %.0f\n", r.triangles.Median(), r.triangles.P99());
        std::printf("bytes uploaded per frame: median %.0f, p99 %.0f\n", r.uploads.Median(), r.uploads.P99());
        static const char* const kSources[] = {"meshes", "merged parts", "kept instances", "streamed instances",
                                               "particles", "UI", "textures"};
        static_assert(std::size(kSources) == static_cast<size_t>(engine::UploadKind::Count));
        for (size_t k = 0; k < std::size(kSources); ++k) {
            const Series& by = r.uploadsBy[k];
            double mean = 0;
            for (double b : by.v) mean += b;
            if (!by.v.empty()) mean /= static_cast<double>(by.v.size());
            std::printf("  %-19s median %.0f, p99 %.0f, mean %.0f\n", kSources[k], by.Median(), by.P99(), mean);
        }
    }
    std::printf("peak memory: %.1f MiB\n", r.peakMiB);
}

void PrintRow(Result& r) {
    std::printf("ROW %d %zu %.0f %.0f %.3f %.3f %.3f %.3f %.0f %.0f %.0f %.0f %.0f %.0f %.1f\n", r.level, r.objects, r.startup, r.startupCpu,
                r.updatePhysics.Median(), r.updatePhysics.P99(), r.step.Median(), r.step.P99(), r.draws.Median(),
                r.draws.P99(), r.triangles.Median(), r.triangles.P99(), r.uploads.Median(), r.uploads.P99(), r.peakMiB);
}

// The shipped levels: the "Level N" scenes of the resources.
std::vector<int> ShippedLevels(const Options& o) {
    std::vector<int> levels;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(o.resources) / "scenes", ec)) {
        const std::string file = entry.path().filename().string();
        int n = 0;
        char rest[32] = {};
        if (std::sscanf(file.c_str(), "Level %d%31s", &n, rest) == 2 && std::strcmp(rest, ".scene.json") == 0)
            levels.push_back(n);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// A run of this program on one level, writing its row to a file of its own.
struct Child {
    int level = 0;
    pid_t pid = 0;
    std::string file;
    bool started = false;
};

Child StartChild(const char* self, const Options& o, int level) {
    Child c;
    c.level = level;
    char name[] = "/tmp/trolleon-framebench-row-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) return c;
    c.file = name;
    std::vector<std::string> args = {self, "--row", "--level", std::to_string(level), "--seconds", std::to_string(o.seconds),
                                     "--resources", o.resources};
    if (!o.render) args.push_back("--no-render");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fd, STDOUT_FILENO);
    c.started = posix_spawn(&c.pid, self, &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    ::close(fd);
    return c;
}

// Waits for the child and reads its row back.
bool FinishChild(Child& c, std::string& row) {
    int status = 0;
    if (c.started) ::waitpid(c.pid, &status, 0);
    row.clear();
    FILE* f = c.file.empty() ? nullptr : std::fopen(c.file.c_str(), "r");
    char line[512];
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "ROW ", 4) == 0) row = line + 4;
    if (f) std::fclose(f);
    if (!c.file.empty()) std::remove(c.file.c_str());
    return c.started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !row.empty();
}

int AllLevels(const char* self, const Options& o) {
    std::vector<int> levels = ShippedLevels(o);
    if (levels.empty()) {
        std::fprintf(stderr, "no shipped levels found in %s\n", o.resources.c_str());
        return 1;
    }
    std::printf("%.0f s of play per level%s; frame figures in ms of thread CPU time, median / p99\n\n", o.seconds,
                o.render ? ", drawn offscreen" : ", not drawn");
    std::printf("| level | objects | update + physics | physics step | draw calls | triangles | bytes uploaded | "
                "peak MiB | start-up ms (CPU) |\n|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    int failed = 0;
    // Up to --jobs levels at once; rows come out in level order.
    std::vector<Child> running;
    size_t next = 0;
    for (size_t done = 0; done < levels.size(); ++done) {
        while (next < levels.size() && running.size() < static_cast<size_t>(std::max(1, o.jobs)))
            running.push_back(StartChild(self, o, levels[next++]));
        Child child = running.front();
        running.erase(running.begin());
        const int level = child.level;
        std::string row;
        if (!FinishChild(child, row)) {
            std::printf("| %d | failed | | | | | | | |\n", level);
            ++failed;
            continue;
        }
        int lv = 0;
        size_t objects = 0;
        double st, stc, upm, upp, sm, sp, dm, dp, tm, tp, bm, bp, peak;
        if (std::sscanf(row.c_str(), "%d %zu %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &lv, &objects, &st, &stc, &upm,
                        &upp, &sm, &sp, &dm, &dp, &tm, &tp, &bm, &bp, &peak) != 15) {
            ++failed;
            continue;
        }
        if (o.render)
            std::printf("| %d | %zu | %.2f / %.2f | %.2f / %.2f | %.0f / %.0f | %.0f / %.0f | %.0f / %.0f | %.0f | %.0f (%.0f) |\n",
                        lv, objects, upm, upp, sm, sp, dm, dp, tm, tp, bm, bp, peak, st, stc);
        else
            std::printf("| %d | %zu | %.2f / %.2f | %.2f / %.2f | – | – | – | %.0f | %.0f (%.0f) |\n", lv, objects, upm, upp,
                        sm, sp, peak, st, stc);
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--level" && hasValue) o.level = std::atoi(argv[++i]);
        else if (a == "--seconds" && hasValue) o.seconds = std::atof(argv[++i]);
        else if (a == "--resources" && hasValue) o.resources = argv[++i];
        else if (a == "--jobs" && hasValue) o.jobs = std::atoi(argv[++i]);
        else if (a == "--no-render") o.render = false;
        else if (a == "--all-levels") o.allLevels = true;
        else if (a == "--row") o.row = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (o.allLevels) return AllLevels("/proc/self/exe", o);
    Result r = RunLevel(o);
    if (o.row) PrintRow(r);
    else PrintLevel(o, r);
    return 0;
}
