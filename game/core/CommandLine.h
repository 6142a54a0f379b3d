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
    int width = 405;  // --size
    int height = 720;
    bool help = false;

    // Throws engine::ArgumentException with a message naming the bad argument.
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

} // namespace game
