/*
 * Opens the SDL window with its OpenGL ES 3 context and translates SDL events into the engine's
 * input. PumpEvents drains SDL's queue: keys go through MapKey, while mouse and finger positions
 * become drawable pixels and pass through Feed, which shifts them into the game's area and filters
 * out side bar presses. Results land in Input's queue, and quit, pause and resume come back as
 * flags. The window, its context and the press state are file-wide globals, so there is one window
 * at a time, and Open must succeed before events are pumped.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/PlatformLog.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
// Remembers a reported minimise, so that pause and resume are reported in pairs.
bool g_minimised = false;
// A press that went down on a side bar: its moves and its release are not
// the game's either.
bool g_pressOnBar = false;

KeyCode MapKey(SDL_Keycode k) {
    // The three ranges map by offset: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2, which is
    // C. This holds only while the letters, digits and function keys stay contiguous and in order
    // in KeyCode.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape; // a phone's back key
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    default: return KeyCode::None;
    }
}

void UpdateScreen() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    // An empty drawable is ignored, so Screen keeps its last usable size.
    if (w > 0 && h > 0) Screen::SetDrawableSize(w, h);
}

// Window coordinates (top-left origin, window units) to drawable pixels (bottom-left).
Vector2 ToDrawable(float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(g_window, &ww, &wh);
    // Drawable pixels can outnumber window units on high-DPI displays. With an 800x600 window and
    // a 1600x1200 drawable, both scales are 2 and the point (100, 50) becomes (200, 1100). The max
    // keeps a zero window size from dividing by zero.
    float sx = static_cast<float>(Screen::DrawableWidth()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(Screen::DrawableHeight()) / static_cast<float>(std::max(1, wh));
    return {x * sx, static_cast<float>(Screen::DrawableHeight()) - y * sy};
}

enum class Pointer { Down, Move, Up };

// A pointer event at a drawable point, handed to the game in its own pixels.
// Presses on the side bars of a wide window do nothing, and neither do the
// moves and the release of such a press.
void Feed(Pointer kind, const Vector2& drawable, int button) {
    Vector2 p;
    // p is filled in even when the point is outside. In a 1600x1200 drawable the game is 900 wide
    // and starts at x 350, so a drawable x of 200 gives p.x = -150 and inside is false.
    const bool inside = Screen::DrawableToScreen(drawable, p);
    switch (kind) {
    case Pointer::Down:
        // Set on each primary press, so a press inside the game also clears whatever an earlier
        // press left here.
        if (button == 0) g_pressOnBar = !inside;
        if (inside) Input::InjectPointerDown(p, button);
        break;
    case Pointer::Move:
        // Tests where the press began, not where the pointer is now: a drag begun in the game goes
        // on over a bar, with coordinates outside the screen.
        if (!g_pressOnBar) Input::InjectPointerMove(p);
        break;
    case Pointer::Up:
        if (button == 0 && g_pressOnBar) {
            g_pressOnBar = false;
            break;
        }
        // Delivered even when the pointer is over a bar, since a press begun in the game would
        // otherwise stay held in Input.
        Input::InjectPointerUp(p, button);
        break;
    }
}

int ButtonIndex(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; }
} // namespace

void Window::FeedPointer(int kind, float drawableX, float drawableY, int button) {
    Feed(kind == 0 ? Pointer::Down : kind == 1 ? Pointer::Move : Pointer::Up, {drawableX, drawableY}, button);
}

namespace {
// One attempt at a window and context with `samples` MSAA samples (0: none).
bool TryOpen(int width, int height, const std::string& title, int samples, std::string& error) {
    // GL attributes are global to SDL and are read when the window and context are created, so
    // each attempt starts from the defaults and sets them all before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!g_window) {
        error = std::string("Window could not be created: ") + SDL_GetError();
        return false;
    }
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) {
        error = std::string("OpenGL ES 3 context could not be created: ") + SDL_GetError();
        // The window goes too, because the next attempt creates its own with another sample count,
        // and a non-null g_window would make IsOpen() and Open() report success.
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    return true;
}
} // namespace

bool Window::Open(int width, int height, bool offscreen, const std::string& title) {
    if (g_window) return true; // one window per run; later callers share it
    // SDL picks its video driver during initialisation, so the hint has to come before
    // SDL_InitSubSystem.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Android: the back button comes to the game (as Escape) instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        PlatformLog::Write(LogLevel::Error, std::string("Video could not start: ") + SDL_GetError());
        return false;
    }
    // Multisampling where the driver offers it (smooth shelf edges); plain otherwise.
    std::string error;
    bool ok = false;
    // Tries 4 samples first, then none. A failed attempt leaves its reason in error, so the one
    // logged below is that of the last attempt.
    for (int samples : {4, 0})
        if ((ok = TryOpen(width, height, title, samples, error))) break;
    if (!ok) {
        PlatformLog::Write(LogLevel::Error, error);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Vsync on a real screen (adaptive first); offscreen frames run free.
    if (!offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (offscreen) SDL_GL_SetSwapInterval(0);
    UpdateScreen();
    // Runs last because the device needs a current context, which SDL_GL_CreateContext has made
    // this one.
    GraphicsDevice::OnContextCreated();
    return true;
}

void Window::Close() {
    // The device is told while the context still exists, and the context is deleted before its
    // window. Clearing both pointers afterwards lets Open create a new window.
    if (g_context) GraphicsDevice::OnContextDestroyed();
    if (g_context) SDL_GL_DeleteContext(g_context);
    if (g_window) SDL_DestroyWindow(g_window);
    g_context = nullptr;
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOpen() { return g_window != nullptr; }
SDL_Window* Window::Handle() { return g_window; }

// Reads the size stored by UpdateScreen rather than asking SDL, so it agrees with the size that
// pointer positions are converted with.
int Window::DrawableWidth() { return Screen::DrawableWidth(); }
int Window::DrawableHeight() { return Screen::DrawableHeight(); }

WindowEvents Window::PumpEvents() {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: out.paused = true; break;
        case SDL_APP_DIDENTERFOREGROUND: out.resumed = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !g_minimised) {
                g_minimised = true;
                out.paused = true;
            }
            // SDL also sends RESTORED when a maximised window returns to normal size; without the
            // g_minimised test that would report a resume with no pause before it.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && g_minimised) {
                g_minimised = false;
                out.resumed = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can synthesise mouse events from touches. Those are skipped in all three mouse
            // cases, because the finger events below already deliver the same touch.
            if (e.button.which != SDL_TOUCH_MOUSEID)
                Feed(Pointer::Down, ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), ButtonIndex(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                Feed(Pointer::Up, ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), ButtonIndex(e.button.button));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Feed(Pointer::Move, ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come as shares of the window.
            Vector2 p{e.tfinger.x * static_cast<float>(Screen::DrawableWidth()),
                      (1.f - e.tfinger.y) * static_cast<float>(Screen::DrawableHeight())};
            // Touches act as button 0, the primary pointer. SDL's finger y grows downwards, hence
            // the flip above: a y of 0.25 in a drawable 1200 high becomes 900 from the bottom.
            Feed(e.type == SDL_FINGERDOWN ? Pointer::Down : e.type == SDL_FINGERUP ? Pointer::Up : Pointer::Move, p, 0);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key is dropped, so one physical press gives one down event.
            if (!e.key.repeat) {
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
            }
            break;
        default: break;
        }
    }
    return out;
}

void Window::Present() {
    if (g_window) SDL_GL_SwapWindow(g_window);
}

} // namespace engine
