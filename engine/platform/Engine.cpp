#include "engine/platform/Engine.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>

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

namespace engine {
namespace {
struct LoopState {
    EngineOptions options;
    bool initialised = false;
    bool rendering = false;
    double accumulator = 0.0;
    std::function<void(int)> frameHook;
    std::function<void(int)> afterRender;
    std::chrono::steady_clock::time_point last;
    bool first = true;
    FrameTimings timings;
};

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
LoopState& L() {
    static LoopState s;
    return s;
}

std::string DefaultResources() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "resources" : "resources";
    if (base) SDL_free(base);
    return dir;
}

// "layers.json" in the resources store names the game's layers: {"3": "Ground", ...}.
void LoadLayerNames() {
    auto bytes = Resources::ReadBytes("layers.json");
    if (!bytes) return;
    try {
        auto j = nlohmann::json::parse(bytes->begin(), bytes->end());
        for (auto it = j.begin(); it != j.end(); ++it) Layers::Define(std::stoi(it.key()), it.value().get<std::string>());
    } catch (const std::exception& e) {
        PlatformLog::Write(LogLevel::Error, std::string("layers.json: ") + e.what());
    }
}

void RunFrame(float frameSeconds) {
    LoopState& s = L();
    const int frame = Time::FrameCount() + 1;
    const auto frameStart = std::chrono::steady_clock::now();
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
    const auto physicsStart = std::chrono::steady_clock::now();
    const float fixed = Time::FixedDeltaTime();
    s.accumulator += Time::DeltaTime();
    int steps = 0;
    while (s.accumulator >= fixed - 1e-6 && steps < 8) {
        Time::SetInFixedStep(true);
        w.RunFixedUpdate();
        for (Subsystem* sub : Subsystems::All()) sub->OnFixedStep(fixed);
        Time::SetInFixedStep(false);
        s.accumulator -= fixed;
        ++steps;
    }
    if (steps == 8) s.accumulator = 0.0; // do not spiral after a stall
    t.physics = MsSince(physicsStart);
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
    const auto renderStart = std::chrono::steady_clock::now();
    if (s.rendering) {
        for (Subsystem* sub : Subsystems::All()) sub->OnRender();
        if (s.afterRender) s.afterRender(Time::FrameCount());
        Window::Present();
    } else if (s.afterRender) {
        s.afterRender(Time::FrameCount());
    }
    t.render = MsSince(renderStart);
    // 11. end of frame
    w.FlushDestroyed();
    for (Subsystem* sub : Subsystems::All()) sub->OnEndFrame();
    if (Prefs::IsDirty()) Prefs::Save();
    t.total = MsSince(frameStart);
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
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) {
            PlatformLog::Write(LogLevel::Error, "Data directory " + options.dataDir + " cannot be made: " + ec.message());
            return false;
        }
        Application::SetPersistentDataPath(options.dataDir);
    }
    Resources::SetRoot(options.resourcesDir.empty() ? DefaultResources() : options.resourcesDir);
    LoadLayerNames();
    if (!SceneManager::LoadBuildList())
        PlatformLog::Write(LogLevel::Warning, "No scene build list at " + Resources::Root() + "/scenes/build.json");
    if (options.hasSeed) Random::InitState(static_cast<int>(options.seed));
    else Random::InitState(static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));
    s.rendering = false;
    if (!options.headless || options.render) {
        if (!Window::Open(options.width, options.height, options.headless, options.title)) {
            if (!options.headless) return false;
            PlatformLog::Write(LogLevel::Warning, "Headless run continues without rendering");
        } else {
            s.rendering = true;
        }
    }
    for (Subsystem* sub : Subsystems::All()) sub->OnStart(s.options);
    s.initialised = true;
    s.first = true;
    s.accumulator = 0.0;
    return true;
}

bool Engine::IsRendering() { return L().rendering; }
const FrameTimings& Engine::LastFrameTimings() { return L().timings; }
const EngineOptions& Engine::Options() { return L().options; }

void Engine::StepWith(float frameSeconds) { RunFrame(frameSeconds); }

bool Engine::Step() {
    LoopState& s = L();
    float dt;
    if (s.options.headless) {
        dt = s.options.headlessFrameTime;
    } else {
        auto now = std::chrono::steady_clock::now();
        dt = s.first ? 1.f / 60.f : std::chrono::duration<float>(now - s.last).count();
        s.last = now;
        s.first = false;
    }
    RunFrame(dt);
    if (Application::QuitRequested()) return false;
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
    if (paused) Prefs::Save();
}

void Engine::SetFrameHook(std::function<void(int)> hook) { L().frameHook = std::move(hook); }
void Engine::SetAfterRenderHook(std::function<void(int)> hook) { L().afterRender = std::move(hook); }

void Engine::Shutdown() {
    LoopState& s = L();
    World::Instance().BroadcastQuit();
    Prefs::Save();
    Routines::StopAll();
    for (Subsystem* sub : Subsystems::All()) sub->OnShutdown();
    SceneManager::Reset();
    World::Instance().Clear();
    Resources::ClearCache();
    if (Window::IsOpen()) Window::Close();
    s.initialised = false;
    s.frameHook = nullptr;
    s.afterRender = nullptr;
}

} // namespace engine
