#pragma once
// Sub-commands of trolleon-tool, "<group> <verb> args...". Each command
// registers itself from its own source file:
//
//   static const bool REGISTERED = tools::ToolCommand::Register(
//       {"save", "dump", "FILE", "prints a save file as JSON", &SaveDump});
//
// A command gets the arguments after the verb and returns the exit code.
#include <functional>
#include <string>
#include <vector>

namespace tools {

struct ToolCommand {
    using Run = std::function<int(const std::vector<std::string>& args)>;

    std::string group;
    std::string verb;
    std::string usage;
    std::string summary;
    Run run;

    static bool Register(ToolCommand command);
    static const std::vector<ToolCommand>& All();
    static const ToolCommand* Find(const std::string& group, const std::string& verb);
};

} // namespace tools
