#pragma once
// The input state of the current frame. The primary pointer is the first
// mouse button or the first touch. Screen positions are pixels with the
// origin at the bottom left. Tests and bots inject events through Inject*;
// the window feeds SDL events through the same path.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};
    Vector2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None, Space, Escape, Return, Backspace, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift, LeftControl,
    Count
};

class Input {
public:
    // Primary pointer (button 0); other buttons of the mouse by index.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Injection: events queued now take effect at the start of the next frame.
    static void InjectPointerDown(const Vector2& position, int button = 0);
    static void InjectPointerMove(const Vector2& position);
    static void InjectPointerUp(const Vector2& position, int button = 0);
    static void InjectKey(KeyCode key, bool down);

    // The frame loop: applies queued events and clears per-frame edges.
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
