// trolleon-tool: the build-time and developer tool. Commands live in their
// own files and register with ToolCommand.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/PlatformLog.h"
#include "tools/ToolCommand.h"

namespace {
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: trolleon-tool <group> <verb> [args...]\n\ncommands:\n");
    for (const tools::ToolCommand& c : tools::ToolCommand::All())
        std::fprintf(out, "  %s %s %s\n      %s\n", c.group.c_str(), c.verb.c_str(), c.usage.c_str(), c.summary.c_str());
}
} // namespace

int main(int argc, char** argv) {
    // Tools print their own results; the game's info lines would only clutter them.
    engine::PlatformLog::SetMinimumLevel(engine::LogLevel::Warning);
    // Drops the program name, leaving the group in args[0] and the verb in args[1].
    std::vector<std::string> args(argv + 1, argv + argc);
    // Running with no arguments counts as a usage error, with the text on stderr and exit code 2;
    // asking for help prints to stdout and returns 0.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // The lookup below reads args[1], so a lone group has to stop here.
    if (args.size() < 2) {
        std::fprintf(stderr, "trolleon-tool: missing verb after '%s'\n", args[0].c_str());
        PrintUsage(stderr);
        return 2;
    }
    const tools::ToolCommand* cmd = tools::ToolCommand::Find(args[0], args[1]);
    if (!cmd) {
        std::fprintf(stderr, "trolleon-tool: unknown command '%s %s'\n", args[0].c_str(), args[1].c_str());
        PrintUsage(stderr);
        return 2;
    }
    try {
        // For "shaders dump out" the command receives just {"out"}; with nothing after the verb
        // the range is empty and it gets an empty vector.
        return cmd->run(std::vector<std::string>(args.begin() + 2, args.end()));
    } catch (const std::exception& e) {
        // A standard exception becomes one line naming the command, and exit code 1.
        std::fprintf(stderr, "trolleon-tool %s %s: %s\n", args[0].c_str(), args[1].c_str(), e.what());
        return 1;
    }
}
