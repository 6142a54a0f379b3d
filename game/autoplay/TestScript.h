#pragma once
// A tester's script: one command a line, `#` starts a comment. Parsed whole
// before the game runs, so a typo is reported with its line number before
// anything happens; ScriptRunner then carries the commands out on the
// game's frames.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace game {

struct ScriptCommand {
    enum class Kind { Tap, Hold, Swipe, Wait, WaitWindow, WaitNoWindow, ExpectWindow, ExpectNoWindow, Play, Key, Clock, State, Screenshot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string text;       // control or window name, file
    double seconds = 0.0;   // wait, time-outs, hold, clock; play: 0 = to the end
    engine::KeyCode key = engine::KeyCode::None;
    // swipe: where the finger goes down and how far it travels sideways, as
    // shares of the screen (from the bottom left).
    engine::Vector2 from{0.f};
    float dx = 0.f;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    // "script:LINE: reason"
    std::string Message() const;
};

class TestScript {
public:
    static constexpr double TAP_TIMEOUT = 5.0;
    static constexpr double WINDOW_TIMEOUT = 10.0;
    static constexpr double SWIPE_SECONDS = 0.3;

    // Either the commands or the first faulty line.
    struct Result {
        std::vector<ScriptCommand> commands;
        std::optional<ScriptError> error;
    };
    static Result Parse(const std::string& text);
    // Reads and parses a file; a file that cannot be read is an error of line 0.
    static Result Load(const std::string& path);

    // "Space", "Escape", "F1", "A", "7", … (nothing for an unknown name).
    static std::optional<engine::KeyCode> KeyFromName(const std::string& name);
    // The table of the script language, for --help and the README.
    static const char* Help();
};

} // namespace game
