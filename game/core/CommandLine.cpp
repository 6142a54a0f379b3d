#include "game/core/CommandLine.h"

#include <charconv>
#include <limits>

#include "engine/core/Exceptions.h"

namespace game {
namespace {
template <class T>
T Number(const std::vector<std::string>& args, size_t& i, T min) {
    const std::string& opt = args[i];
    if (i + 1 >= args.size()) throw engine::ArgumentException(opt + " needs a value", opt);
    const std::string& v = args[++i];
    T out{};
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || p != v.data() + v.size() || out < min)
        throw engine::ArgumentException(CommandLine::RangeError(opt, v, std::to_string(min), std::to_string(std::numeric_limits<T>::max())), opt);
    return out;
}
std::string Text(const std::vector<std::string>& args, size_t& i) {
    const std::string& opt = args[i];
    if (i + 1 >= args.size() || args[i + 1].empty()) throw engine::ArgumentException(opt + " needs a value", opt);
    return args[++i];
}
} // namespace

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
           "  --help               this text\n";
}

std::string CommandLine::RangeError(const std::string& option, const std::string& value, const std::string& min, const std::string& max) {
    // The option's name without its dashes says what must be in the range: "level must be 1–33".
    return option + " \"" + value + "\": " + option.substr(option.find_first_not_of('-')) + " must be " + min + "\u2013" + max;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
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
        else if (a == "--help" || a == "-h") c.help = true;
        else throw engine::ArgumentException("unknown option " + a, a);
    }
    if (c.atFrame >= 0 && c.screenshot.empty()) throw engine::ArgumentException("--at-frame needs --screenshot", "--at-frame");
    return c;
}

} // namespace game
