#pragma once
// The command line of the trolleon executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CommandLine {
    bool headless = false;
    bool render = false;
    bool autoplay = false;
    bool noSteer = false;
    int64_t frames = -1;
    int levels = -1;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string resourcesDir;
    std::string screenshot;
    int64_t atFrame = -1;
    bool stats = false;
    int level = -1;
    std::string script;          // a tester's script to run
    std::optional<int64_t> now;  // the wall clock's start, seconds since 1970 (UTC)
    int width = 405, height = 720;
    bool testWindow = false;     // open the tester's window at start
    bool consentPrompt = false;  // show the tracking-consent prompt at start
    bool help = false;

    // Throws engine::ArgumentException with a message naming the bad argument.
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
    // The message for a number outside what an option takes, e.g.
    // `--level "34": level must be 1–33`.
    static std::string RangeError(const std::string& option, const std::string& value, const std::string& min, const std::string& max);
};

} // namespace game
