#pragma once
// The SDL window with its OpenGL ES 3 context: a portrait window on the
// desktop, or SDL's offscreen driver for headless rendering. Feeds SDL
// events into Input and reports quit, pause and resume.
#include <string>

struct SDL_Window;

namespace engine {

struct WindowEvents {
    bool quit = false;
    bool paused = false;
    bool resumed = false;
};

class Window {
public:
    // Creates the window and context; false (with the reason logged) when it cannot.
    static bool Open(int width, int height, bool offscreen, const std::string& title);
    static void Close();
    static bool IsOpen();
    static WindowEvents PumpEvents();
    static void Present();
    static SDL_Window* Handle();
    // Size of the drawable in pixels (differs from the window size on high-DPI
    // screens, and from the game's screen in a window with side bars).
    static int DrawableWidth();
    static int DrawableHeight();
    // A pointer event at a point of the drawable (pixels from the bottom
    // left) as the window's own events arrive: kind 0 down, 1 move, 2 up.
    static void FeedPointer(int kind, float drawableX, float drawableY, int button = 0);
};

} // namespace engine
