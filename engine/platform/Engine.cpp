/*
 * Runs the program from start to shutdown around one shared loop state. Init applies the options,
 * opens a window if wanted and starts the subsystems; Step picks the frame's length, passes it to
 * RunFrame and reports whether to go on; Shutdown prints the statistics and takes everything down.
 * RunFrame goes through its phases in a fixed order, so that each works on the results of those
 * before it. Drawn frames also feed the statistics and the screenshot, and taking the screenshot
 * ends the run.
 */
#include "engine/platform/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Layers.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Subsystem.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {
struct LoopState {
    EngineOptions options;
    bool initialised = false;
    bool rendering = false;
    // Frame time not yet spent on fixed steps; the remainder carries over to the next frame.
    double accumulator = 0.0;
    std::function<void(int)> frameHook;
    std::function<void(int)> afterRender;
    std::chrono::steady_clock::time_point last;
    bool first = true;
    int targetFrameRate = 0;
    FrameTimings timings;
    // Screenshot and --stats bookkeeping.
    bool screenshotTaken = false;
    // Starts true, so a run that asks for no screenshot counts as a success.
    bool screenshotOk = true;
    bool drawRequested = false;
    int64_t framesDrawn = 0;
    // Sums over the drawn frames (64-bit: long runs add up) and maxima.
    struct { int64_t drawCalls, shadowDrawCalls, triangles, instancedBatches, staticBatches; } statsSum{};
    RenderStats statsMax;
    RenderStats lastFrame;
};

// CPU time of the calling thread in milliseconds.
double ThreadMs() {
    // Counts only time this thread spends computing, so sleeping, blocking waits and work on other
    // threads do not show in the frame timings.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
double MsSince(double start) { return ThreadMs() - start; }
// Built on first use, so hooks and the target frame rate can be set before Init, which leaves them
// alone. Shutdown clears them.
LoopState& L() {
    static LoopState s;
    return s;
}

std::string DefaultResources() {
    // SDL hands over a string that the caller must free, ending in a path separator. If it is
    // null, the path is relative to the working directory.
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "resources" : "resources";
    if (base) SDL_free(base);
    return dir;
}

// The frame the screenshot is of, -1 while it is not known in advance.
int64_t ScreenshotTarget(const EngineOptions& o) {
    if (o.screenshotPath.empty()) return -1;
    // Without an explicit frame the last one is meant; a run without a frame limit has a negative
    // count here, which means not known.
    return o.screenshotFrame >= 0 ? o.screenshotFrame : o.frames;
}

// A headless screenshot run draws only the frame it keeps (and the last one,
// should the game stop before that frame).
bool ShouldDraw(const LoopState& s, int64_t frame) {
    if (!s.options.headless || s.options.printStats) return true;
    int64_t target = ScreenshotTarget(s.options);
    // Requests decide alone when no target is known. With a target and no request, the test below
    // still lets the target frame through.
    if (s.options.drawOnRequest && (s.drawRequested || target < 0)) return s.drawRequested;
    // With no known target any frame may turn out to be the last, so all are drawn. With target
    // 100, frame 50 is skipped unless the game is quitting.
    return target < 0 || frame >= target || Application::QuitRequested() ||
           (s.options.frames >= 0 && frame >= s.options.frames);
}

void Accumulate(LoopState& s, const RenderStats& f) {
    ++s.framesDrawn;
    s.lastFrame = f;
    auto add = [](int64_t& sum, int& max, int v) {
        sum += v;
        max = std::max(max, v);
    };
    add(s.statsSum.drawCalls, s.statsMax.drawCalls, f.drawCalls);
    add(s.statsSum.shadowDrawCalls, s.statsMax.shadowDrawCalls, f.shadowDrawCalls);
    add(s.statsSum.triangles, s.statsMax.triangles, f.triangles);
    add(s.statsSum.instancedBatches, s.statsMax.instancedBatches, f.instancedBatches);
    add(s.statsSum.staticBatches, s.statsMax.staticBatches, f.staticBatches);
}

void TakeScreenshotIfDue(LoopState& s, int64_t frame) {
    if (s.options.screenshotPath.empty() || s.screenshotTaken) return;
    int64_t target = ScreenshotTarget(s.options);
    bool last = Application::QuitRequested() || (s.options.frames >= 0 && frame >= s.options.frames);
    // With target 50, frame 49 is passed over and 50 is taken; a quit at frame 30 takes that one
    // instead, reported as an error below. Without a target only the last frame qualifies.
    if (target >= 0 ? frame < target && !last : !last) return;
    // Set before saving, so a failed write is not tried again.
    s.screenshotTaken = true;
    s.screenshotOk = Screenshot::Save(s.options.screenshotPath);
    if (s.screenshotOk && target >= 0 && frame < target) {
        // Something to look at, but not what was asked for.
        PlatformLog::Write(LogLevel::Error, "Screenshot " + s.options.screenshotPath + ": frame " +
                                                std::to_string(target) + " was asked for, the run ended at frame " +
                                                std::to_string(frame));
        s.screenshotOk = false;
    }
    if (s.screenshotOk) {
        PlatformLog::Write(LogLevel::Info, "Screenshot of frame " + std::to_string(frame) + " written to " +
                                                s.options.screenshotPath);
        if (s.options.printStats)
            std::printf("screenshot frame %lld: %s\n", static_cast<long long>(frame),
                        GraphicsDevice::Stats().Describe().c_str());
    }
    Application::Quit();
}

void PrintStats(const LoopState& s) {
    if (!s.options.printStats) return;
    // Also keeps the averages below from dividing by zero.
    if (s.framesDrawn == 0) {
        std::printf("render: no frame was drawn\n");
        return;
    }
    double n = static_cast<double>(s.framesDrawn);
    std::printf("render: %lld frames; per frame draw calls %.1f (max %d, shadow %.1f), triangles %.0f (max %d), "
                "instanced batches %.1f, static batches %.1f; last frame: %s\n",
                static_cast<long long>(s.framesDrawn), static_cast<double>(s.statsSum.drawCalls) / n,
                s.statsMax.drawCalls, static_cast<double>(s.statsSum.shadowDrawCalls) / n,
                static_cast<double>(s.statsSum.triangles) / n, s.statsMax.triangles,
                static_cast<double>(s.statsSum.instancedBatches) / n, static_cast<double>(s.statsSum.staticBatches) / n,
                s.lastFrame.Describe().c_str());
    std::fflush(stdout);
}

void RunFrame(float frameSeconds) {
    LoopState& s = L();
    // Time has not moved on to this frame yet, so the hook is given the number it is about to get.
    const int frame = Time::FrameCount() + 1;
    const double frameStart = ThreadMs();
    FrameTimings t;
    // 1. events and input
    if (s.frameHook) s.frameHook(frame);
    if (Window::IsOpen()) {
        WindowEvents ev = Window::PumpEvents();
        if (ev.paused) Engine::NotifyPause(true);
        if (ev.resumed) Engine::NotifyPause(false);
        if (ev.quit) Application::Quit();
    }
    Input::BeginFrame();
    // 2. time
    Time::BeginFrame(frameSeconds);
    // 3. scene operations
    SceneManager::Advance();
    World& w = World::Instance();
    // 4. Start
    w.RunStarts();
    // 5. fixed steps
    const double physicsStart = ThreadMs();
    const float fixed = Time::FixedDeltaTime();
    s.accumulator += Time::DeltaTime();
    int steps = 0;
    // With steps of 0.02, a frame of 0.05 runs two and leaves 0.01; the next such frame runs
    // three. The small tolerance keeps rounding from delaying a step that is due.
    while (s.accumulator >= fixed - 1e-6 && steps < 8) {
        Time::SetInFixedStep(true);
        w.RunFixedUpdate();
        // Runs after the components' fixed update, so the subsystems step with what that code has
        // just set.
        for (Subsystem* sub : Subsystems::All()) sub->OnFixedStep(fixed);
        Time::SetInFixedStep(false);
        s.accumulator -= fixed;
        ++steps;
    }
    // If 1 s is waiting with steps of 0.02, eight steps cover 0.16 s and the other 0.84 s is
    // dropped: the game slows down rather than falling further behind.
    if (steps == 8) s.accumulator = 0.0; // do not spiral after a stall
    t.physics = MsSince(physicsStart);
    t.physicsSteps = steps;
    // 6. Update
    w.RunUpdate();
    // 7. routines
    Routines::Tick();
    // 8. animation
    for (Subsystem* sub : Subsystems::All()) sub->OnAnimate(Time::DeltaTime(), Time::UnscaledDeltaTime());
    // 9. LateUpdate, cameras, layout
    w.RunLateUpdate();
    for (Subsystem* sub : Subsystems::All()) sub->OnLateUpdate();
    // 10. render
    const double renderStart = ThreadMs();
    if (s.rendering && ShouldDraw(s, Time::FrameCount())) {
        for (Subsystem* sub : Subsystems::All()) sub->OnRender();
        Accumulate(s, GraphicsDevice::Stats()); // cameras and the UI over them
        // The hook and the screenshot come before Present, since a back buffer need not keep its
        // contents once presented.
        if (s.afterRender) s.afterRender(Time::FrameCount());
        TakeScreenshotIfDue(s, Time::FrameCount());
        Window::Present();
    } else if (s.afterRender) {
        // The hook also runs on frames that are not drawn, so it sees every frame number.
        s.afterRender(Time::FrameCount());
    }
    // A request lasts for one frame. One made in the after-render hook is cleared here; one made
    // from FrameEnded counts for the next frame.
    s.drawRequested = false;
    t.render = MsSince(renderStart);
    // 11. end of frame
    w.FlushDestroyed();
    for (Subsystem* sub : Subsystems::All()) sub->OnEndFrame();
    Engine::FrameEnded().Invoke();
    if (Prefs::IsDirty()) Prefs::Save();
    t.total = MsSince(frameStart);
    // Update is whatever remains, including events, routines, animation and the end-of-frame work:
    // 10 ms in total with 3 of physics and 4 of rendering leaves 3.
    t.update = t.total - t.physics - t.render;
    s.timings = t;
}
} // namespace

bool Engine::Init(const EngineOptions& options) {
    LoopState& s = L();
    s.options = options;
    Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) {
        std::error_code ec;
        // The error_code form reports failure without throwing. The path is set below either way.
        std::filesystem::create_directories(options.dataDir, ec);
        // A game that cannot keep its data still plays; the game says so.
        if (ec) PlatformLog::Write(LogLevel::Warning, "Data directory " + options.dataDir + " cannot be made: " + ec.message());
        Application::SetPersistentDataPath(options.dataDir);
    }
    // Must precede the layers and the build list, which are looked up under this root.
    Resources::SetRoot(options.resourcesDir.empty() ? DefaultResources() : options.resourcesDir);
    Layers::DefineFromResources(); // a game without its own layers keeps the built-in ones
    if (!SceneManager::LoadBuildList())
        PlatformLog::Write(LogLevel::Warning, "No scene build list at " + Resources::Root() + "/scenes/build.json");
    // A given seed makes the random sequence repeatable; otherwise the clock supplies one, cut
    // down to an int.
    if (options.hasSeed) Random::InitState(static_cast<int>(options.seed));
    else Random::InitState(static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));
    s.rendering = false;
    if (!options.headless || options.render) {
        if (!Window::Open(options.width, options.height, options.headless, options.title)) {
            // A failed window ends a windowed run, but a headless one goes on with rendering off.
            if (!options.headless) return false;
            PlatformLog::Write(LogLevel::Warning, "Headless run continues without rendering");
        } else {
            s.rendering = true;
        }
    }
    // Comes after the window attempt, so IsRendering() already gives the right answer. The stored
    // options are passed because they outlive this call.
    for (Subsystem* sub : Subsystems::All()) sub->OnStart(s.options);
    s.initialised = true;
    s.first = true;
    s.accumulator = 0.0;
    s.screenshotTaken = false;
    s.screenshotOk = true;
    s.framesDrawn = 0;
    s.statsSum = {};
    s.statsMax = s.lastFrame = RenderStats{};
    // Reported at once, but Init still succeeds. The cleared flag also keeps Shutdown from
    // reporting the same screenshot again.
    if (!options.screenshotPath.empty() && !s.rendering) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + options.screenshotPath + ": nothing is being drawn");
        s.screenshotOk = false;
    }
    return true;
}

bool Engine::IsRendering() { return L().rendering; }
const FrameTimings& Engine::LastFrameTimings() { return L().timings; }
bool Engine::ScreenshotOk() { return L().screenshotOk; }
const EngineOptions& Engine::Options() { return L().options; }

// The caller chooses the length; there is no waiting, and quit requests and the frame limit are
// not checked.
void Engine::StepWith(float frameSeconds) { RunFrame(frameSeconds); }

bool Engine::Step() {
    LoopState& s = L();
    float dt;
    if (s.options.headless) {
        dt = s.options.headlessFrameTime;
        // Headless frames never wait, so a target rate can only lengthen them: with 1/60 s set, a
        // target of 30 gives 1/30 s and a target of 120 changes nothing.
        if (s.targetFrameRate > 0) dt = std::max(dt, 1.f / static_cast<float>(s.targetFrameRate));
    } else {
        if (s.targetFrameRate > 0 && !s.first) {
            // Wait out what is left of this frame's share of a second.
            std::this_thread::sleep_until(s.last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(1.0 / s.targetFrameRate)));
        }
        auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier reading to measure from, so it is taken as 1/60 s. Later
        // ones include the wait above.
        dt = s.first ? 1.f / 60.f : std::chrono::duration<float>(now - s.last).count();
        s.last = now;
        s.first = false;
    }
    RunFrame(dt);
    if (Application::QuitRequested()) return false;
    // Checked after the frame, so a limit of 0 still runs one.
    if (s.options.frames >= 0 && Time::FrameCount() >= s.options.frames) return false;
    return true;
}

int Engine::Run() {
    while (Step()) {
    }
    return 0;
}

void Engine::NotifyPause(bool paused) {
    World::Instance().BroadcastPause(paused);
    // Saved after the broadcast, so that preferences written by pause handlers are included. The
    // system may end a paused app without further notice.
    if (paused) Prefs::Save();
}

// Zero means no limit, and negative rates become zero.
void Engine::SetTargetFrameRate(int fps) { L().targetFrameRate = std::max(0, fps); }
int Engine::TargetFrameRate() { return L().targetFrameRate; }

void Engine::SetFrameHook(std::function<void(int)> hook) { L().frameHook = std::move(hook); }
void Engine::SetAfterRenderHook(std::function<void(int)> hook) { L().afterRender = std::move(hook); }
void Engine::RequestDraw() { L().drawRequested = true; }

Event<>& Engine::FrameEnded() {
    static Event<> e;
    return e;
}

void Engine::Shutdown() {
    LoopState& s = L();
    // Covers a run that stopped before its screenshot; failures already reported have cleared
    // screenshotOk and are not repeated.
    if (s.initialised && !s.options.screenshotPath.empty() && !s.screenshotTaken && s.screenshotOk) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + s.options.screenshotPath +
                                                ": the run ended before its frame was drawn");
        s.screenshotOk = false;
    }
    if (s.initialised) PrintStats(s);
    // Quit handlers run while the scene and subsystems still exist, and before the save, so their
    // last preferences are kept.
    World::Instance().BroadcastQuit();
    Prefs::Save();
    Routines::StopAll();
    for (Subsystem* sub : Subsystems::All()) sub->OnShutdown();
    SceneManager::Reset();
    World::Instance().Clear();
    // The cache is emptied once the objects using it are gone, and the window closes last because
    // cached graphics data may need its context.
    Resources::ClearCache();
    if (Window::IsOpen()) Window::Close();
    s.initialised = false;
    s.targetFrameRate = 0;
    s.frameHook = nullptr;
    s.afterRender = nullptr;
}

} // namespace engine
