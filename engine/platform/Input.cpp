/*
 * Collects pointer and key events in a queue and turns them into a per-frame snapshot that the
 * getters read. The Inject functions only append to the queue, and BeginFrame replays it in
 * arrival order, so game code sees one unchanging state for the whole frame. Everything sits in a
 * single State reached through St(). The held arrays persist from frame to frame, while the down
 * and up arrays are edges rebuilt by each BeginFrame.
 */
#include "engine/platform/Input.h"

#include <array>

namespace engine {
namespace {
struct Event {
    enum Kind { Down, Move, Up, Key } kind;
    Vector2 pos{0.f};
    int button = 0;
    KeyCode key = KeyCode::None;
    bool keyDown = false;
};
struct State {
    std::vector<Event> queue;
    std::array<bool, 3> held{}, down{}, up{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
    Vector2 pos{0.f}, lastPos{0.f};
    bool touchActive = false;
    TouchPhase phase = TouchPhase::Ended;
};
State& St() {
    static State s;
    return s;
}
bool ValidButton(int b) { return b >= 0 && b < 3; }
} // namespace

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && St().down[static_cast<size_t>(b)]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && St().held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && St().up[static_cast<size_t>(b)]; }
Vector2 Input::MousePosition() { return St().pos; }

int Input::TouchCount() {
    const State& s = St();
    // In the frame of the release held[0] is already false, so up[0] keeps the touch countable
    // long enough for GetTouch to report Ended.
    return s.held[0] || s.up[0] ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = St();
    Touch t;
    if (index != 0 || TouchCount() == 0) return t;
    t.position = s.pos;
    t.deltaPosition = s.pos - s.lastPos;
    t.phase = s.down[0] ? TouchPhase::Began : s.up[0] ? TouchPhase::Ended
              : (t.deltaPosition != Vector2(0.f)) ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::GetKeyDown(KeyCode k) { return St().keyDown[static_cast<size_t>(k)]; }
bool Input::GetKey(KeyCode k) { return St().keyHeld[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return St().keyUp[static_cast<size_t>(k)]; }

void Input::InjectPointerDown(const Vector2& p, int button) { St().queue.push_back({Event::Down, p, button}); }
void Input::InjectPointerMove(const Vector2& p) { St().queue.push_back({Event::Move, p, 0}); }
void Input::InjectPointerUp(const Vector2& p, int button) { St().queue.push_back({Event::Up, p, button}); }
void Input::InjectKey(KeyCode key, bool down) {
    Event e{Event::Key};
    e.key = key;
    e.keyDown = down;
    St().queue.push_back(e);
}

void Input::BeginFrame() {
    State& s = St();
    // Edges last one frame, so they are cleared before the queue is replayed and can set them
    // again.
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.lastPos = s.pos;
    for (const Event& e : s.queue) {
        switch (e.kind) {
        case Event::Down:
            if (!ValidButton(e.button)) break;
            s.pos = e.pos;
            // The edge is raised only on a change from not held, so a second Down without an Up
            // between them does not count as a new press.
            if (!s.held[static_cast<size_t>(e.button)]) s.down[static_cast<size_t>(e.button)] = true;
            s.held[static_cast<size_t>(e.button)] = true;
            // A finger can land far from where the last one left. With the pointer at (10, 10) and
            // a touch at (200, 300), this makes the delta zero; a move to (205, 300) in the same
            // frame then gives (5, 0).
            if (e.button == 0) s.lastPos = e.pos;
            break;
        case Event::Move: s.pos = e.pos; break;
        case Event::Up:
            if (!ValidButton(e.button)) break;
            s.pos = e.pos;
            if (s.held[static_cast<size_t>(e.button)]) s.up[static_cast<size_t>(e.button)] = true;
            s.held[static_cast<size_t>(e.button)] = false;
            break;
        case Event::Key: {
            auto k = static_cast<size_t>(e.key);
            if (e.keyDown && !s.keyHeld[k]) s.keyDown[k] = true;
            if (!e.keyDown && s.keyHeld[k]) s.keyUp[k] = true;
            s.keyHeld[k] = e.keyDown;
            break;
        }
        }
    }
    s.queue.clear();
}

// Also drops events still queued and releases all buttons and keys without raising up edges.
void Input::Reset() { St() = State{}; }

} // namespace engine
