#pragma once
// The frame loop. One frame, in order: platform events and input; time;
// scene operations; Start; fixed steps (FixedUpdate, physics); Update;
// routines; animation (tweens, animators, particles); LateUpdate and
// cameras; rendering; the destroy queue; FrameEnded; preferences written if
// changed.
// An exception escaping a callback or routine is logged and ends only that
// callback or routine.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

struct EngineOptions {
    bool headless = false;
    bool render = true;          // headless: draw offscreen (screenshots)
    int64_t frames = -1;         // stop after this many frames (-1: until quit)
    bool hasSeed = false;
    uint32_t seed = 0;
    std::string dataDir;         // persistent data; empty: the platform's
    std::string resourcesDir;    // empty: "resources" beside the executable
    int width = 405;
    int height = 720;
    float headlessFrameTime = 1.f / 60.f;
    std::string title = "Trolleon";
    // Writes the screen of frame `screenshotFrame` (-1: the run's last frame)
    // to this PNG file and ends the run after it. Headless runs skip drawing
    // the frames before it: nothing of them is ever seen.
    std::string screenshotPath;
    int64_t screenshotFrame = -1;
    // Prints what drawing cost (draw calls, triangles, batches) at the end.
    bool printStats = false;
    // Headless: draw only the frames asked for with RequestDraw (scripted
    // screenshots); the others are simulated, not drawn.
    bool drawOnRequest = false;
};

// Where the last frame's CPU time went, in milliseconds of the main thread's
// own CPU time (work of the driver's helper threads and time waiting for the
// machine are not in it, so the figures hold on a busy machine).
struct FrameTimings {
    double update = 0;  // scene operations, Start, Update, routines, animation, LateUpdate
    double physics = 0; // fixed steps with their contacts
    double render = 0;  // render submission and present
    double total = 0;
    int physicsSteps = 0; // fixed steps run this frame
};

class Engine {
public:
    // Brings the platform up: resources root, build list, window or headless
    // context, subsystems. False (with the reason logged) when it cannot.
    static bool Init(const EngineOptions& options);
    // Runs one frame; false once the game should stop.
    static bool Step();
    // Runs frames until quit or the frame limit; returns the exit code.
    static int Run();
    // Quit notifications, preferences written, world and scenes cleared.
    static void Shutdown();
    // Called at the start of each frame before input is applied (bots, tests).
    static void SetFrameHook(std::function<void(int frame)> hook);
    // Called after rendering each frame (screenshots).
    static void SetAfterRenderHook(std::function<void(int frame)> hook);
    // With drawOnRequest: the current frame is drawn (a request made by the
    // end of LateUpdate counts for this frame).
    static void RequestDraw();
    // Raised once at the end of every frame, after the destroy queue and
    // before the preferences are written: the place to write what the frame
    // changed (the game's save).
    static Event<>& FrameEnded();
    static void NotifyPause(bool paused);
    // Caps the frame rate (0: no cap beyond the display's). A window waits
    // out the rest of each frame; a headless run steps at least 1/fps of game
    // time per frame, as the capped device would.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    static const EngineOptions& Options();
    static bool IsRendering();
    static const FrameTimings& LastFrameTimings();
    // False when the screenshot was asked for but could not be written.
    static bool ScreenshotOk();
    // Lets tests run frames with a chosen frame time without a window.
    static void StepWith(float frameSeconds);
};

} // namespace engine
