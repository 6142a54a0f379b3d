#pragma once
// Carries out a tester's script (TestScript) on the game's own frames,
// through the same input path as a finger and a keyboard: taps are injected
// pointer presses and releases at a control's centre, keys injected key
// events. A failed command prints "script:LINE: reason" to standard error
// and quits (the game saves as on closing the window); the exit status is
// then 3. A script that runs out of commands quits.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/autoplay/TestScript.h"

namespace engine {
class GameObject;
}

namespace game {

class AutoplayBot;
class GameLoop;
class WindowsController;

class ScriptRunner : public engine::Behaviour {
    ENGINE_TYPE(ScriptRunner)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr int FAILED_EXIT_CODE = 3;
    // Game seconds `play` waits for the level to end.
    static constexpr double PLAY_TIMEOUT = 600.0;
    // Seconds the game may take to show its first window.
    static constexpr double START_TIMEOUT = 60.0;

    void Configure(std::vector<ScriptCommand> commands, AutoplayBot* bot, std::FILE* out = stdout,
                   std::FILE* err = stderr);
    bool Failed() const { return _failed; }
    bool Finished() const { return _finished; }

    // Where a tap on `name` would land: a shown control whose object name
    // (or path below its window, "Window/Child/Button", or the end of that
    // path) is `name`, that a press at its centre reaches and that takes
    // presses. Null with the reason when there is none.
    struct Target {
        engine::GameObject* object = nullptr;
        engine::Vector2 point{0.f};
        std::string reason;
    };
    static Target FindControl(const std::string& name);
    // Whether a window of that class is shown.
    static bool IsWindowShown(const WindowsController* windows, const std::string& className);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Runs the current command for this frame; true once it is done.
    bool Step(const ScriptCommand& c);
    void Next();
    void Fail(const ScriptCommand& c, const std::string& reason);
    void Finish();
    bool HookGameLoop();
    void Unhook();
    std::string ShownWindows() const;

    std::vector<ScriptCommand> _commands;
    size_t _index = 0;
    int _phase = 0;
    double _elapsed = 0.0;
    engine::Vector2 _point{0.f};
    bool _seenBefore = false; // the control was found last frame, at _point
    engine::Ref<AutoplayBot> _bot;
    engine::Ref<GameLoop> _loop;
    uint64_t _victory = 0, _lose = 0;
    bool _levelEnded = false;
    bool _shotDone = false, _shotOk = false;
    bool _started = false;
    bool _failed = false;
    bool _finished = false;
    std::FILE* _out = stdout;
    std::FILE* _err = stderr;
};

} // namespace game
