/*
 * Turns the argument list into a CommandLine in one pass from left to right. Parse matches each
 * argument against the known options, and Number, Text and Size take an option's value by moving
 * the shared index i onto it, so the loop goes on with the argument after the value. The first bad
 * argument ends the parse with an exception that carries the option's name, and no half-filled
 * result is returned. A repeated option overwrites its earlier value.
 */
#include "game/core/CommandLine.h"

#include <charconv>
#include <limits>

#include "engine/core/Exceptions.h"
#include "game/autoplay/WallClock.h"

namespace game {
namespace {
// Reads the argument after args[i] as a whole number and leaves i on it. The lower bound is `min`;
// the upper one is the limit of T, because from_chars reports a value that does not fit. For an
// unsigned T a minus sign is refused too, so "--seed -1" throws instead of wrapping round.
template <class T>
T Number(const std::vector<std::string>& args, size_t& i, T min) {
    const std::string& opt = args[i];
    if (i + 1 >= args.size()) throw engine::ArgumentException(opt + " needs a value", opt);
    const std::string& v = args[++i];
    T out{};
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The parse must reach the end of the text: from "12abc" from_chars reads 12 but stops at 'a',
    // so p falls short and the value is refused. Empty text fails through ec.
    if (ec != std::errc() || p != v.data() + v.size() || out < min)
        throw engine::ArgumentException(CommandLine::RangeError(opt, v, std::to_string(min), std::to_string(std::numeric_limits<T>::max())), opt);
    return out;
}
// Takes the next argument as it stands. An empty one counts as missing, since an empty string in
// the result means that the option was not given.
std::string Text(const std::vector<std::string>& args, size_t& i) {
    const std::string& opt = args[i];
    if (i + 1 >= args.size() || args[i + 1].empty()) throw engine::ArgumentException(opt + " needs a value", opt);
    return args[++i];
}
// "405x720"; each side 120..8192 pixels.
void Size(const std::vector<std::string>& args, size_t& i, int& width, int& height) {
    const std::string& opt = args[i];
    if (i + 1 >= args.size()) throw engine::ArgumentException(opt + " needs a value", opt);
    const std::string& v = args[++i];
    auto x = v.find('x');
    int w = 0, h = 0;
    bool ok = x != std::string::npos;
    // Without an 'x' the position is npos and must not be added to the data pointer, so the split
    // happens only after this test.
    if (ok) {
        auto [p1, e1] = std::from_chars(v.data(), v.data() + x, w);
        // For "405x720" x is 3: the width comes from the characters before it, the height from
        // those after it. Both parses must use up their part, so "405x720x2" fails at the second
        // 'x'.
        auto [p2, e2] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
        ok = e1 == std::errc() && p1 == v.data() + x && e2 == std::errc() && p2 == v.data() + v.size();
    }
    if (!ok || w < 120 || h < 120 || w > 8192 || h > 8192)
        throw engine::ArgumentException(opt + ": \"" + v + "\" is not a size such as 405x720", opt);
    // Written only when both sides have passed, so a refused size leaves the caller's pair as it
    // was.
    width = w;
    height = h;
}
} // namespace

// The text is a single literal that lives as long as the program; the caller must not free it. The
// 405x720 named in it repeats the initial width and height of CommandLine, so the two change
// together.
const char* CommandLine::Usage() {
    return "usage: trolleon [options]\n"
           "  --headless           no window; fixed 1/60 s frames\n"
           "  --render             with --headless: draw offscreen (for screenshots)\n"
           "  --autoplay           a bot plays: presses play, steers, skips reward screens\n"
           "  --no-steer           with --autoplay: the bot presses buttons but never steers\n"
           "  --frames N           stop after N frames\n"
           "  --levels N           stop after N levels were played\n"
           "  --seed S             seed of the game's random draws (a seeded run plays the same levels)\n"
           "  --data-dir DIR       where the save file and preferences live\n"
           "  --resources DIR      the resources store (default: resources beside the executable)\n"
           "  --screenshot FILE    write a PNG of the frame given by --at-frame\n"
           "  --at-frame F         frame of the screenshot (default: the last frame)\n"
           "  --stats              print draw calls, triangles and batches per frame at the end\n"
           "  --level N            start at level N (testing)\n"
           "  --script FILE        run a tester's script (commands below); exit status 3 when a command fails\n"
           "  --now ISO-8601       start the game's wall clock at that instant (2026-12-26T09:00:00Z)\n"
           "  --size WxH           window (or offscreen) size in pixels (default 405x720); a window\n"
           "                       wider than tall shows the game as a 3:4 portrait area between side bars\n"
           "  --test-window        open the tester's window at start (also F1, or hold the level label 1.5 s)\n"
           "  --consent-prompt     show the tracking-consent prompt once the game has started (testing)\n"
           "  --help               this text\n"
           "exit status: 0 done, 1 the platform or a screenshot failed, 2 bad arguments,\n"
           "  3 a script command failed, 4 a headless run whose progress could not be saved\n";
}

// For "--levels", "0", "1" and "2147483647" the result is `--levels "0": levels must be
// 1–2147483647`. The option must hold a character other than a dash, or substr throws
// std::out_of_range.
std::string CommandLine::RangeError(const std::string& option, const std::string& value, const std::string& min, const std::string& max) {
    // The option's name without its dashes says what must be in the range: "level must be 1–33".
    return option + " \"" + value + "\": " + option.substr(option.find_first_not_of('-')) + " must be " + min + "\u2013" + max;
}

// `args` starts at the first option: the program's own name would be refused as unknown. Help only
// sets a flag and the parse goes on, so a bad argument after it still throws.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option itself after a helper has moved i, so the error for a bad date
        // below can still name the option.
        const std::string& a = args[i];
        if (a == "--headless") c.headless = true;
        else if (a == "--render") c.render = true;
        else if (a == "--stats") c.stats = true;
        else if (a == "--autoplay") c.autoplay = true;
        else if (a == "--no-steer") c.noSteer = true;
        else if (a == "--frames") c.frames = Number<int64_t>(args, i, 0);
        else if (a == "--levels") c.levels = Number<int>(args, i, 1);
        else if (a == "--seed") c.seed = Number<uint32_t>(args, i, 0);
        else if (a == "--data-dir") c.dataDir = Text(args, i);
        else if (a == "--resources") c.resourcesDir = Text(args, i);
        else if (a == "--screenshot") c.screenshot = Text(args, i);
        else if (a == "--at-frame") c.atFrame = Number<int64_t>(args, i, 1);
        else if (a == "--level") c.level = Number<int>(args, i, 1);
        else if (a == "--script") c.script = Text(args, i);
        else if (a == "--test-window") c.testWindow = true;
        else if (a == "--consent-prompt") c.consentPrompt = true;
        else if (a == "--size") Size(args, i, c.width, c.height);
        else if (a == "--now") {
            std::string v = Text(args, i);
            auto t = WallClock::ParseIso8601(v);
            if (!t) throw engine::ArgumentException("--now: \"" + v + "\" is not a date such as 2026-12-26T09:00:00Z", a);
            // The cast drops any fraction of a second.
            c.now = std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count();
        }
        else if (a == "--help" || a == "-h") c.help = true;
        else throw engine::ArgumentException("unknown option " + a, a);
    }
    // Tested after the loop so that the two options may come in either order. The field starts at
    // -1 and the option takes 1 or more, so a value of 0 or above means it was given.
    if (c.atFrame >= 0 && c.screenshot.empty()) throw engine::ArgumentException("--at-frame needs --screenshot", "--at-frame");
    return c;
}

} // namespace game
