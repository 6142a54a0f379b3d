/*
 * Turns script text into a list of commands with their arguments converted and their time limits
 * filled in, or into a single error. Load reads a file and hands its text to Parse, which looks up
 * the first word of a line in SPECS, checks the number of arguments, then converts them by kind.
 * The first fault ends the parse and drops the commands gathered so far. The tables are constant,
 * and no state is kept between calls.
 */
#include "game/autoplay/TestScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/autoplay/WallClock.h"

namespace game {
namespace {
using Kind = ScriptCommand::Kind;

// One row of the language: the first word of a line, its kind and how many words may follow. Parse
// relies on these counts to index its words, so a branch there may read past minArgs only after
// looking at the count.
struct Spec {
    const char* name;
    Kind kind;
    int minArgs, maxArgs;
};
constexpr Spec SPECS[] = {
    {"tap", Kind::Tap, 1, 1},
    {"hold", Kind::Hold, 2, 2},
    {"swipe", Kind::Swipe, 3, 4},
    {"wait", Kind::Wait, 1, 1},
    {"wait-window", Kind::WaitWindow, 1, 2},
    {"wait-no-window", Kind::WaitNoWindow, 1, 2},
    {"expect-window", Kind::ExpectWindow, 1, 1},
    {"expect-no-window", Kind::ExpectNoWindow, 1, 1},
    {"play", Kind::Play, 0, 1},
    {"key", Kind::Key, 1, 1},
    {"clock", Kind::Clock, 1, 1},
    {"state", Kind::State, 0, 0},
    {"screenshot", Kind::Screenshot, 1, 1},
    {"quit", Kind::Quit, 0, 0},
};

// The whole word must be a finite number of zero or more. from_chars stops at the first character
// it can't use, so "5s" leaves p short of the end and is refused; "inf" and "nan", which it does
// read, are caught by isfinite.
std::optional<double> Seconds(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

// A share of the screen: 0 to 1, or -1 to 1 for a distance that may go left.
std::optional<float> Share(const std::string& s, bool signedShare) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes no leading plus, so a swipe to the right is written 0.3, not +0.3.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v > 1.0 || v < (signedShare ? -1.0 : 0.0))
        return std::nullopt;
    return static_cast<float>(v);
}

struct KeyName {
    const char* name;
    engine::KeyCode code;
};
// Names match exactly, upper and lower case included; Enter and Return give the same key. Letters,
// digits and function keys are worked out in KeyFromName instead.
constexpr KeyName KEYS[] = {
    {"Space", engine::KeyCode::Space},         {"Escape", engine::KeyCode::Escape},
    {"Return", engine::KeyCode::Return},       {"Enter", engine::KeyCode::Return},
    {"Backspace", engine::KeyCode::Backspace}, {"Tab", engine::KeyCode::Tab},
    {"Left", engine::KeyCode::Left},           {"Right", engine::KeyCode::Right},
    {"Up", engine::KeyCode::Up},               {"Down", engine::KeyCode::Down},
    {"LeftShift", engine::KeyCode::LeftShift}, {"LeftControl", engine::KeyCode::LeftControl},
};
} // namespace

std::string ScriptError::Message() const { return "script:" + std::to_string(line) + ": " + reason; }

std::optional<engine::KeyCode> TestScript::KeyFromName(const std::string& n) {
    for (const KeyName& k : KEYS)
        if (n == k.name) return k.code;
    // Counts on the key codes from A to Z running in order: "C" is A + 2. Lower-case letters are
    // unknown names.
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (n[0] - 'A'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (n[0] - '0'));
    // The length check leaves a lone "F" to the letter branch above. "F12" gives F1 + 11; "F13" is
    // out of range and "F1x" leaves a character unread, so both are unknown.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
        int f = 0;
        auto [p, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
        if (ec == std::errc() && p == n.data() + n.size() && f >= 1 && f <= 12)
            return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::F1) + (f - 1));
    }
    return std::nullopt;
}

TestScript::Result TestScript::Parse(const std::string& text) {
    Result r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Clears the commands so that a result with an error never carries part of a script. lineNo is
    // captured by reference, so the error names the line being read.
    auto fail = [&](std::string reason) {
        r.commands.clear();
        r.error = ScriptError{lineNo, std::move(reason)};
        return r;
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches the one an editor shows.
        ++lineNo;
        // The cut is made wherever # stands, even inside a word, so a name can't contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        // Splitting at white space also drops the carriage return of a Windows line end. A name
        // with a space in it counts as two arguments.
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const Spec* spec = nullptr;
        for (const Spec& s : SPECS)
            if (w[0] == s.name) spec = &s;
        if (!spec) return fail("unknown command \"" + w[0] + "\"");
        int args = static_cast<int>(w.size()) - 1;
        if (args < spec->minArgs || args > spec->maxArgs) {
            std::string want = spec->minArgs == spec->maxArgs ? std::to_string(spec->minArgs)
                                                              : std::to_string(spec->minArgs) + " or " + std::to_string(spec->maxArgs);
            return fail(w[0] + " takes " + want + (spec->minArgs == 1 && spec->maxArgs == 1 ? " argument" : " arguments") + ", not " +
                        std::to_string(args));
        }
        ScriptCommand c;
        c.kind = spec->kind;
        c.line = lineNo;
        if (args >= 1) c.text = w[1];
        switch (c.kind) {
        case Kind::Tap: c.seconds = TAP_TIMEOUT; break;
        case Kind::Hold:
        case Kind::Wait: {
            // The seconds come last in both commands: w[2] for hold, w[1] for wait.
            auto s = Seconds(w.back());
            if (!s) return fail(w[0] + ": \"" + w.back() + "\" is not a number of seconds");
            c.seconds = *s;
            break;
        }
        case Kind::Swipe: {
            auto x = Share(w[1], false), y = Share(w[2], false), dx = Share(w[3], true);
            // When x was read, y is the one at fault, so the message quotes w[2].
            if (!x || !y) return fail("swipe: \"" + w[x ? 2 : 1] + "\" is not a share of the screen from 0 to 1");
            if (!dx) return fail("swipe: \"" + w[3] + "\" is not a sideways share of the screen from -1 to 1");
            c.from = {*x, *y};
            c.dx = *dx;
            c.seconds = SWIPE_SECONDS;
            if (args == 4) {
                auto s = Seconds(w[4]);
                // A swipe needs a time above zero, while Seconds alone would let 0 through.
                if (!s || *s <= 0.0) return fail(w[0] + ": \"" + w[4] + "\" is not a number of seconds");
                c.seconds = *s;
            }
            break;
        }
        case Kind::WaitWindow:
        case Kind::WaitNoWindow: {
            c.seconds = WINDOW_TIMEOUT;
            if (args == 2) {
                auto s = Seconds(w[2]);
                if (!s) return fail(w[0] + ": \"" + w[2] + "\" is not a number of seconds");
                c.seconds = *s;
            }
            break;
        }
        case Kind::Play: {
            // Without an argument seconds stays 0, which means to the end of the level; "play 0"
            // comes out the same.
            if (args == 1) {
                auto s = Seconds(w[1]);
                if (!s) return fail(w[0] + ": \"" + w[1] + "\" is not a number of seconds");
                c.seconds = *s;
            }
            break;
        }
        case Kind::Key: {
            auto k = KeyFromName(w[1]);
            if (!k) return fail("key: unknown key \"" + w[1] + "\"");
            c.key = *k;
            break;
        }
        case Kind::Clock: {
            auto d = WallClock::ParseDuration(w[1]);
            if (!d) return fail("clock: \"" + w[1] + "\" is not a duration such as +25h, +90m or +1h30m");
            // Held as whole seconds: +1h30m becomes 5400.
            c.seconds = static_cast<double>(d->count());
            break;
        }
        // The remaining kinds need at most the text stored above.
        default: break;
        }
        r.commands.push_back(std::move(c));
    }
    return r;
}

TestScript::Result TestScript::Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Result r;
        // Parse counts lines from 1, so 0 can't be mistaken for a line of the script.
        r.error = ScriptError{0, "cannot read " + path};
        return r;
    }
    std::ostringstream text;
    text << f.rdbuf();
    return Parse(text.str());
}

// The times in this text are typed out by hand: a change to TAP_TIMEOUT, WINDOW_TIMEOUT,
// SWIPE_SECONDS or a row of SPECS has to be made here as well.
const char* TestScript::Help() {
    return "script commands (one a line, # starts a comment):\n"
           "  tap NAME               press and release the control named NAME (or Window/Child/Button);\n"
           "                         waits up to 5 s for it to be visible and interactable\n"
           "  hold NAME SECONDS      press NAME, keep the finger down SECONDS, release\n"
           "  swipe X Y DX [SECONDS] put a finger down at X, Y (shares of the screen from the bottom left),\n"
           "                         drag it sideways by DX (a share of the width, negative to the left)\n"
           "                         over SECONDS (default 0.3), lift it\n"
           "  wait SECONDS           let game time pass\n"
           "  wait-window CLASS [S]  wait until a CLASS window is shown (default 10 s)\n"
           "  wait-no-window CLASS [S] wait until no CLASS window is shown (default 10 s)\n"
           "  expect-window CLASS    fail unless a CLASS window is shown now\n"
           "  expect-no-window CLASS fail if a CLASS window is shown now\n"
           "  play [SECONDS]         the bot plays the current level to its end (or for SECONDS)\n"
           "  key NAME               press and release a key (Space, Escape, F1, A, 7 ...)\n"
           "  clock +DURATION        move the game's wall clock forward (+25h, +90m, +1h30m)\n"
           "  state                  print 'state {json}': coins, keys, levels, items, buffs, windows, switches\n"
           "  screenshot FILE        write a PNG of the next drawn frame (needs --render)\n"
           "  quit                   quit as closing the window does (saves)\n"
           "a failed command prints script:LINE: reason and the game exits with status 3 after saving\n";
}

} // namespace game
