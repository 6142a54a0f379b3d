// save dump | pack: a save file as JSON, and a save file from JSON. A save is
// encrypted with its device's identifier, so both take the identifier of the
// device the file belongs to. By default it is this machine's, as the game
// finds it: /etc/machine-id (or /var/lib/dbus/machine-id), else the
// "device-id" file the game keeps in its data directory beside the save.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "game/autogen/AutogenJson.h"
#include "game/autogen/DataSave.h"
#include "game/core/Extensions.h"
#include "game/persistence/Persister.h"
#include "tools/ToolCommand.h"

namespace {

struct SaveArgs {
    std::vector<std::string> files;
    std::string deviceId;
};

SaveArgs Parse(const std::vector<std::string>& args, size_t files, const char* usage) {
    SaveArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--device-id" && i + 1 < args.size())
            a.deviceId = args[++i];
        else if (!args[i].empty() && args[i][0] != '-')
            a.files.push_back(args[i]);
        else
            throw engine::ArgumentException("unexpected argument " + args[i]);
    }
    if (a.files.size() != files) throw engine::ArgumentException(std::string("usage: ") + usage);
    if (a.deviceId.empty()) {
        std::string dir = std::filesystem::path(a.files.back()).parent_path().string();
        a.deviceId = engine::Application::StoredDeviceIdentifier(dir.empty() ? "." : dir);
        if (a.deviceId.empty())
            throw engine::ArgumentException("no device id on this machine (no /etc/machine-id, no device-id file in " +
                                            (dir.empty() ? std::string(".") : dir) + "): give --device-id ID");
    }
    return a;
}

int Dump(const std::vector<std::string>& args) {
    SaveArgs a = Parse(args, 1, "save dump FILE [--device-id ID]");
    game::DataSave save;
    game::PersistError r = game::Persister::LoadFromFile(save, a.files[0], game::Extensions::Reverse(a.deviceId));
    if (!r.IsOk()) {
        std::fprintf(stderr, "%s\n", r.ToString().c_str());
        return 1;
    }
    // Text fields that are not valid UTF-8 are shown with replacement characters, not refused.
    std::cout << game::AutogenJson::ToJson(save).dump(2, ' ', false, game::AutogenJson::Json::error_handler_t::replace) << "\n";
    return 0;
}

int Pack(const std::vector<std::string>& args) {
    SaveArgs a = Parse(args, 2, "save pack JSON FILE [--device-id ID]");
    std::ifstream in(a.files[0]);
    if (!in) throw engine::IOException("Cannot open " + a.files[0]);
    game::AutogenJson::Json j = game::AutogenJson::Json::parse(in);
    game::DataSave save;
    game::AutogenJson::FromJson(j, save, [](const std::string&) { return std::nullopt; });
    game::PersistError r = game::Persister::SaveToFile(save, a.files[1], game::Extensions::Reverse(a.deviceId));
    std::FILE* out = r.IsOk() ? stdout : stderr;
    std::fprintf(out, "%s\n", r.ToString().c_str());
    // A caller that cannot read the outcome must not take it for success.
    bool reported = std::fflush(out) == 0 && !std::ferror(out);
    return r.IsOk() && reported ? 0 : 1;
}

const bool REGISTERED =
    tools::ToolCommand::Register({"save", "dump", "FILE [--device-id ID]",
                                  "prints a save file as JSON; ID defaults to this machine's device id, as the game "
                                  "keeps it: /etc/machine-id (or /var/lib/dbus/machine-id), else the device-id file "
                                  "in FILE's directory",
                                  &Dump}) &&
    tools::ToolCommand::Register({"save", "pack", "JSON FILE [--device-id ID]",
                                  "writes a save file from its JSON form; ID defaults as for save dump", &Pack});

} // namespace
