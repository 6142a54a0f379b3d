/*
 * Keeps the program's one list of sub-commands, re-sorted by group and then verb at each
 * registration, so listing needs no sort and lookup is a linear scan for an exact match.
 */
#include "tools/ToolCommand.h"

#include <algorithm>

namespace tools {

namespace {
// Built on first use: registrations run from other files' static initialisers.
std::vector<ToolCommand>& Registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}
} // namespace

bool ToolCommand::Register(ToolCommand command) {
    auto& all = Registry();
    all.push_back(std::move(command));
    std::sort(all.begin(), all.end(), [](const ToolCommand& a, const ToolCommand& b) {
        return a.group != b.group ? a.group < b.group : a.verb < b.verb;
    });
    return true;
}

const std::vector<ToolCommand>& ToolCommand::All() { return Registry(); }

// The result points into the registry's vector, so a later Register may move or reorder what it
// refers to.
const ToolCommand* ToolCommand::Find(const std::string& group, const std::string& verb) {
    for (const ToolCommand& c : Registry())
        if (c.group == group && c.verb == verb) return &c;
    return nullptr;
}

} // namespace tools
