// bundle pack | dump: the configuration bundle from the balance data sources, and back.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MemoryStream.h"
#include "game/autogen/AutogenJson.h"
#include "game/config/BundleChecksum.h"
#include "game/config/ConfigResources.h"
#include "game/config/Configs.h"
#include "tools/BundlePacker.h"
#include "tools/ToolCommand.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::IOException("Cannot open " + path);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    // Written beside, then renamed: a failed pack never leaves half a bundle.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw engine::IOException("Cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

int Pack(const std::vector<std::string>& args) {
    std::string dir, output, root;
    uint32_t version = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "--root" && i + 1 < args.size())
            root = args[++i];
        else if (args[i] == "--version" && i + 1 < args.size())
            version = static_cast<uint32_t>(std::stoul(args[++i]));
        else if (dir.empty() && args[i][0] != '-')
            dir = args[i];
        else
            throw engine::ArgumentException("unexpected argument " + args[i]);
    }
    if (dir.empty() || output.empty()) throw engine::ArgumentException("usage: bundle pack DIR -o FILE");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw engine::ArgumentException("no .json sources in " + dir);

    tools::BundlePacker packer;
    for (const auto& f : files) packer.AddFile(f.string());
    std::vector<uint8_t> bundle = packer.Pack(version);
    // File-reference payloads go into the resources store, by default the bundle's folder.
    fs::path store = root.empty() ? fs::path(output).parent_path() : fs::path(root);
    for (const auto& f : packer.Files()) WriteAll(store / f.path, f.bytes);
    std::string check = game::BundleChecksum::Of(bundle).ToText();
    std::string checkFile = game::BundleChecksum::FileBeside(output);
    WriteAll(checkFile, std::vector<uint8_t>(check.begin(), check.end()));
    WriteAll(output, bundle);
    std::printf("packed %zu entries from %zu files into %s (%zu bytes; its check in %s)\n", packer.Sources().size(), files.size(), output.c_str(),
                bundle.size(), checkFile.c_str());
    return 0;
}

int Dump(const std::vector<std::string>& args) {
    std::string file, strid, root;
    bool byId = false, byStrid = false;
    uint32_t id = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--strid" && i + 1 < args.size()) {
            strid = args[++i];
            byStrid = true;
        } else if (args[i] == "--id" && i + 1 < args.size()) {
            id = static_cast<uint32_t>(std::stoul(args[++i]));
            byId = true;
        } else if (args[i] == "--root" && i + 1 < args.size()) {
            root = args[++i];
        } else if (file.empty() && args[i][0] != '-') {
            file = args[i];
        } else {
            throw engine::ArgumentException("unexpected argument " + args[i]);
        }
    }
    if (file.empty() || (byId && byStrid)) throw engine::ArgumentException("usage: bundle dump FILE [--strid S | --id N]");
    // The resource path works too: the store adds ".bytes" to text assets.
    if (!fs::exists(file) && fs::exists(file + ".bytes")) file += ".bytes";
    game::ConfigResources::SetRoot(root.empty() ? fs::path(file).parent_path().string() : root);

    game::Configs configs;
    try {
        configs.Load(ReadAll(file));
        if (byId || byStrid) {
            auto conf = byId ? configs.Get<game::ConfBase>(id) : configs.Get<game::ConfBase>(strid);
            std::cout << game::AutogenJson::ToJson(*conf).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
            return 0;
        }
        std::printf("%5s %6s %10s %10s  %-30s %8s %7s  %s\n", "index", "format", "id", "strid", "class", "offset", "size",
                    "string id");
        static const char* FORMATS[] = {"bin", "lz4", "file", "lz4ref"};
        int64_t dataStart = configs.DataStart();
        for (int32_t i = 0; i < configs.Count(); ++i) {
            game::ConfEntry& e = configs[i];
            const game::AutogenType* t = game::AutogenBundle::FindType(e.class_id);
            std::string text;
            try {
                if (auto c = configs.At(i)) text = c->strid;
            } catch (const std::exception& ex) {
                text = std::string("(") + ex.what() + ")";
            }
            std::printf("%5d %6s %10u %10u  %-30s %8lld %7d  %s\n", i, e.format < 4 ? FORMATS[e.format] : "?", e.id, e.strid,
                        t ? t->name : std::to_string(e.class_id).c_str(), static_cast<long long>(e.stream_pos - dataStart),
                        e.stream_size, text.c_str());
        }
        return 0;
    } catch (const engine::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

const bool REGISTERED = tools::ToolCommand::Register(
    {"bundle", "pack", "DIR -o FILE [--root DIR] [--version N]",
     "packs the balance data sources DIR/*.json into a configuration bundle", &Pack}) &&
                        tools::ToolCommand::Register({"bundle", "dump", "FILE [--strid S | --id N] [--root DIR]",
                                                      "prints a bundle's entry table, or one entry as JSON", &Dump});

} // namespace
