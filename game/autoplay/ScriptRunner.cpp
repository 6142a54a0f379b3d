/*
 * Plays a list of script commands against the running game, one at a time, by injecting input,
 * watching windows and steering through the bot. Update waits for the first visible window, then
 * calls Step once a frame on the current command; Step keeps its place in _phase and _elapsed, and
 * Next clears both for the following command. Controls are looked up by name and pressed only if a
 * raycast at their centre reaches them. A failed command goes through Fail, which prints the
 * reason, and Finish drops the subscriptions and quits the application.
 */
#include "game/autoplay/ScriptRunner.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/StateReport.h"
#include "game/autoplay/WallClock.h"
#include "game/core/G.h"
#include "game/level/GameLoop.h"
#include "game/level/Level.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowsController.h"

namespace game {

ENGINE_COMPONENT(ScriptRunner, engine::Behaviour)

namespace {
using Kind = ScriptCommand::Kind;

// Falls back to the current controller when G does not exist yet or holds none.
WindowsController* Windows() {
    G* g = G::Instance();
    return g && g->Windows() ? g->Windows() : WindowsController::Current();
}

// "Window/Child/Button": the names from the nearest window (or the canvas
// when there is none) down to the object.
std::string PathBelowWindow(engine::GameObject& go) {
    std::string path = go.Name();
    for (engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) {
        engine::GameObject& p = t->GetGameObject();
        // A plain canvas ends the path without being named in it; a canvas that is itself a window
        // is named first and ends the path below.
        if (p.GetComponent<engine::Canvas>() && !p.GetComponent<Window>()) break;
        path = p.Name() + "/" + path;
        if (p.GetComponent<Window>()) break;
    }
    return path;
}

// A bare name is compared with the object's own name only. A name with a slash may be the tail of
// the path, but must begin at a whole element: "Footer/Play" matches "Main/Footer/Play", while
// "ter/Play" does not.
bool NameMatches(engine::GameObject& go, const std::string& name) {
    if (name.find('/') == std::string::npos) return go.Name() == name;
    std::string path = PathBelowWindow(go);
    return path == name || (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/');
}

// Walks parents before children and skips the whole subtree of an object that is switched off.
void Collect(engine::Transform& t, const std::string& name, std::vector<engine::GameObject*>& out) {
    engine::GameObject& go = t.GetGameObject();
    if (!go.ActiveSelf()) return;
    if (go.GetComponent<engine::RectTransform>() && NameMatches(go, name)) out.push_back(&go);
    for (engine::Transform* child : t.Children()) Collect(*child, name, out);
}

bool Interactable(engine::GameObject& go) {
    if (auto* s = go.GetComponent<engine::Selectable>()) return s->IsInteractable();
    return true;
}
} // namespace

// Compares the exact type name; without a controller no window counts as shown, so a wait for a
// window to go passes.
bool ScriptRunner::IsWindowShown(const WindowsController* windows, const std::string& className) {
    if (!windows) return false;
    for (Window* w : windows->GetVisibleStack())
        if (w->GetType().Name() == className) return true;
    return false;
}

// Returns the first candidate a press would really reach. If none qualifies, the result has no
// object and carries the reason of the last candidate rejected.
ScriptRunner::Target ScriptRunner::FindControl(const std::string& name) {
    // Topmost first: the visible windows from the top, then every canvas.
    std::vector<engine::GameObject*> found;
    if (WindowsController* windows = Windows()) {
        const auto& stack = windows->GetVisibleStack();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) Collect((*it)->GetTransform(), name, found);
    }
    auto canvases = engine::Canvas::DrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) Collect((*it)->GetTransform(), name, found);
    Target none;
    none.reason = "no control named \"" + name + "\" is shown";
    for (engine::GameObject* go : found) {
        if (!go->ActiveInHierarchy()) continue;
        auto* rt = go->GetComponent<engine::RectTransform>();
        auto c = rt->GetWorldCorners();
        // Corners 0 and 2 are taken as opposite, so their average is the centre: (100, 40) and
        // (300, 80) give (200, 60).
        engine::Vector2 centre((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        engine::GameObject* hit = engine::EventSystem::Raycast(centre);
        // The press must land on the control (or a part of it), not on
        // something drawn over it; an element inside a button presses the button.
        bool reaches = hit && (hit->GetTransform().IsChildOf(go->GetTransform()) || go->GetTransform().IsChildOf(hit->GetTransform()));
        if (!reaches) {
            none.reason = "\"" + name + "\" is shown but a press at its centre lands on " +
                          (hit ? "\"" + PathBelowWindow(*hit) + "\"" : std::string("nothing that takes presses"));
            continue;
        }
        // An object that takes pointer-down is preferred; one that takes only clicks is the second
        // choice.
        engine::GameObject* handler = engine::EventSystem::HandlerObject<engine::IPointerDownHandler>(hit);
        if (!handler) handler = engine::EventSystem::HandlerObject<engine::IPointerClickHandler>(hit);
        if (!handler) {
            none.reason = "\"" + name + "\" does not take presses";
            continue;
        }
        if (!Interactable(*go) || !Interactable(*handler)) {
            none.reason = "\"" + name + "\" is not interactable";
            continue;
        }
        return Target{go, centre, {}};
    }
    return none;
}

void ScriptRunner::Configure(std::vector<ScriptCommand> commands, AutoplayBot* bot, std::FILE* out, std::FILE* err) {
    _commands = std::move(commands);
    _bot = engine::Ref<AutoplayBot>(bot);
    _out = out;
    _err = err;
    _index = 0;
    _phase = 0;
    _elapsed = 0.0;
}

void ScriptRunner::Update() {
    if (_finished) return;
    // The first frames belong to loading: a script starts once the game
    // shows its first window, as a player's first touch would.
    if (!_started) {
        WindowsController* windows = Windows();
        _started = windows && windows->HasAnyVisible();
        if (!_started) {
            _elapsed += engine::Time::UnscaledDeltaTime();
            if (_elapsed > START_TIMEOUT) {
                ScriptCommand first;
                first.line = _commands.empty() ? 0 : _commands.front().line;
                Fail(first, "the game showed no window within " + engine::Format("{0}", START_TIMEOUT) + " s of starting");
            }
            return;
        }
        // The start-up wait used the same counter, so it is cleared to give the first command its
        // full time.
        _elapsed = 0.0;
    }
    // Reached by an empty script; otherwise Next finishes right after the last command.
    if (_index >= _commands.size()) {
        Finish();
        return;
    }
    // False means the command wants another frame. After a failure the script is already finished,
    // so the Finish inside Next returns at once.
    if (Step(_commands[_index])) Next();
}

void ScriptRunner::Next() {
    ++_index;
    _phase = 0;
    _seenBefore = false;
    _elapsed = 0.0;
    if (_index >= _commands.size()) Finish();
}

void ScriptRunner::Finish() {
    if (_finished) return;
    _finished = true;
    Unhook();
    engine::Application::Quit();
}

// Ends the script at the first failure: Update does nothing once _finished is set, so the
// remaining commands are not run.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& reason) {
    std::fprintf(_err, "%s\n", ScriptError{c.line, reason}.Message().c_str());
    std::fflush(_err);
    _failed = true;
    Finish();
}

void ScriptRunner::OnDestroy() {
    Unhook();
    // A screenshot hook captures this object, so it must not outlive it.
    engine::Engine::SetAfterRenderHook(nullptr);
}

// Subscribes once and keeps the subscription for later Play commands; false means there is no game
// loop yet.
bool ScriptRunner::HookGameLoop() {
    if (_loop) return true;
    G* g = G::Instance();
    if (!g || !g->Game()) return false;
    _loop = engine::Ref<GameLoop>(g->Game());
    _victory = _loop->Victory.Add([this] { _levelEnded = true; });
    _lose = _loop->Lose.Add([this] { _levelEnded = true; });
    return true;
}

void ScriptRunner::Unhook() {
    if (GameLoop* loop = _loop.Get()) {
        loop->Victory.Remove(_victory);
        loop->Lose.Remove(_lose);
    }
    _loop = engine::Ref<GameLoop>();
    if (AutoplayBot* bot = _bot.Get()) bot->SetSteering(false);
}

// Names the windows from the topmost down, for failure messages.
std::string ScriptRunner::ShownWindows() const {
    WindowsController* windows = Windows();
    std::string s;
    if (windows)
        for (auto it = windows->GetVisibleStack().rbegin(); it != windows->GetVisibleStack().rend(); ++it)
            s += (s.empty() ? "" : ", ") + (*it)->GetType().Name();
    return s.empty() ? "none" : s;
}

bool ScriptRunner::Step(const ScriptCommand& c) {
    // Real time: a script still waits and taps while the game is paused.
    const double dt = engine::Time::UnscaledDeltaTime();
    switch (c.kind) {
    case Kind::Tap:
    case Kind::Hold:
        // Press at the control's centre, keep the finger down (one frame for
        // a tap), release, then give the release a frame to be handled.
        if (_phase == 0) {
            Target t = FindControl(c.text);
            if (!t.object) {
                // A control that vanishes must be seen standing still afresh, though the time
                // already waited keeps counting.
                _seenBefore = false;
                _elapsed += dt;
                if (_elapsed > TestScript::TAP_TIMEOUT) Fail(c, t.reason + " (waited 5 s; windows: " + ShownWindows() + ")");
                return false;
            }
            // A control still sliding in (an opening window) is pressed
            // once it stands still, as a finger would wait for it.
            bool still = _seenBefore && glm::length(t.point - _point) < 0.5f;
            // The first sighting never counts as still, so a press needs two sightings in
            // successive frames less than 0.5 apart.
            _point = t.point;
            _seenBefore = true;
            if (!still) {
                _elapsed += dt;
                if (_elapsed > TestScript::TAP_TIMEOUT) Fail(c, "\"" + c.text + "\" did not stand still for 5 s");
                return false;
            }
            engine::Input::InjectPointerDown(_point);
            _phase = 1;
            // Restarted so that a hold is timed from the press, not from the search.
            _elapsed = 0.0;
            return false;
        }
        if (_phase == 1) {
            _elapsed += dt;
            if (c.kind == Kind::Hold && _elapsed < c.seconds) return false;
            // Released where it was pressed, even if the control has moved since.
            engine::Input::InjectPointerUp(_point);
            _phase = 2;
            return false;
        }
        return true;
    case Kind::Swipe: {
        // Down, then one move a frame along the stroke, then up where it ends.
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        const engine::Vector2 from(c.from.x * w, c.from.y * h);
        if (_phase == 0) {
            engine::Input::InjectPointerDown(from);
            _phase = 1;
            return false;
        }
        if (_phase == 1) {
            _elapsed += dt;
            // Capped at 1 so a slow frame cannot overshoot. A 0.5 s stroke at 0.125 s a frame
            // gives 0.25, 0.5, 0.75 and 1; with dx 0.4 on a width of 1000 the finger is 100, 200,
            // 300, then 400 from its start.
            const float k = static_cast<float>(std::min(1.0, _elapsed / c.seconds));
            engine::Input::InjectPointerMove(from + engine::Vector2(c.dx * w * k, 0.f));
            if (k >= 1.f) _phase = 2;
            return false;
        }
        if (_phase == 2) {
            engine::Input::InjectPointerUp(from + engine::Vector2(c.dx * w, 0.f));
            _phase = 3;
            return false;
        }
        return true;
    }
    case Kind::Wait:
        _elapsed += dt;
        // The margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999 in double and
        // must still count as 1 s.
        return _elapsed >= c.seconds - 1e-9;
    case Kind::WaitWindow:
        // Looked at before the clock, so a window already open passes in the same frame.
        if (IsWindowShown(Windows(), c.text)) return true;
        _elapsed += dt;
        if (_elapsed > c.seconds)
            Fail(c, "no " + c.text + " window within " + engine::Format("{0}", c.seconds) + " s (windows: " + ShownWindows() + ")");
        return false;
    case Kind::WaitNoWindow:
        // Passes at once if the window has not opened yet; it does not wait for it to appear
        // first.
        if (!IsWindowShown(Windows(), c.text)) return true;
        _elapsed += dt;
        if (_elapsed > c.seconds) Fail(c, "the " + c.text + " window was still shown after " + engine::Format("{0}", c.seconds) + " s");
        return false;
    case Kind::ExpectWindow:
        // Judged in this one frame, without waiting.
        if (!IsWindowShown(Windows(), c.text)) Fail(c, "no " + c.text + " window is shown (windows: " + ShownWindows() + ")");
        return true;
    case Kind::ExpectNoWindow:
        if (IsWindowShown(Windows(), c.text)) Fail(c, "a " + c.text + " window is shown");
        return true;
    case Kind::Play: {
        if (_phase == 0) {
            Level* level = Level::Current();
            if (!HookGameLoop() || !level || level->WasFinished()) {
                Fail(c, "no level is being played (tap PlayButton first)");
                return true;
            }
            if (!_bot) {
                Fail(c, "no bot to play with");
                return true;
            }
            // The end events stay subscribed between Play commands, so an end noted earlier would
            // otherwise stop this one immediately.
            _levelEnded = false;
            _bot->SetSteering(true);
            _phase = 1;
            return false;
        }
        _elapsed += dt;
        // With 0 seconds only the level's end completes the command. The end is tested before the
        // timeout, so a level ending on that last frame still succeeds.
        if (_levelEnded || (c.seconds > 0.0 && _elapsed >= c.seconds - 1e-9)) {
            if (AutoplayBot* bot = _bot.Get()) bot->SetSteering(false);
            return true;
        }
        if (_elapsed > PLAY_TIMEOUT) Fail(c, "the level did not end within " + engine::Format("{0}", PLAY_TIMEOUT) + " s");
        return false;
    }
    case Kind::Key:
        // Key down in the first frame, key up in the second, done in the third.
        if (_phase < 2) {
            engine::Input::InjectKey(c.key, _phase == 0);
            ++_phase;
            return false;
        }
        return true;
    case Kind::Clock:
        // The cast drops fractions: 2.7 advances the clock by 2 s.
        WallClock::Advance(WallClock::Seconds(static_cast<long long>(c.seconds)));
        return true;
    case Kind::State:
        std::fprintf(_out, "state %s\n", StateReport::Json(Windows()).c_str());
        std::fflush(_out);
        return true;
    case Kind::Screenshot:
        if (_phase == 0) {
            // The wait for the shot has no time limit, so a run without rendering is turned away
            // here.
            if (!engine::Engine::IsRendering()) {
                Fail(c, "screenshot needs --render");
                return true;
            }
            _shotDone = false;
            // Copied because the hook runs after this call has returned.
            std::string path = c.text;
            engine::Engine::RequestDraw();
            engine::Engine::SetAfterRenderHook([this, path](int) {
                // More than one frame may be drawn before the hook is removed; only the first is
                // saved.
                if (_shotDone) return;
                _shotDone = true;
                _shotOk = engine::Screenshot::Save(path);
            });
            _phase = 1;
            return false;
        }
        if (!_shotDone) {
            // Asks again each frame until the hook has run.
            engine::Engine::RequestDraw();
            return false;
        }
        engine::Engine::SetAfterRenderHook(nullptr);
        if (!_shotOk) Fail(c, "cannot write " + c.text);
        return true;
    case Kind::Quit:
        Finish();
        return true;
    }
    return true;
}

} // namespace game
