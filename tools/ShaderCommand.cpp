// trolleon-tool shaders dump DIR: writes every shader the game compiles, as the
// driver gets it, one file a stage (NAME.vert, NAME.frag; instanced and parts
// variants too), so that an offline compiler can hold them to the GLSL ES 3.00 rules
// that phones' drivers apply (scripts/check-shaders).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/render/shaders/BuiltinShaders.h"
#include "engine/ui/UiShaders.h"
#include "tools/ToolCommand.h"

namespace {

namespace fs = std::filesystem;

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

int Dump(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: shaders dump DIR\n";
        return 2;
    }
    const fs::path dir = args[0];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::cerr << "shaders dump: cannot make " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    // The same headers the renderer puts in front of each source.
    const std::string version = "#version 300 es\n";
    struct Stage {
        std::string file, source;
    };
    std::vector<Stage> stages;
    for (engine::ShaderKind kind : engine::ALL_SHADER_KINDS) {
        const std::string name = engine::BuiltinShaders::Name(kind);
        stages.push_back({name + ".vert", version + engine::BuiltinShaders::Vertex(kind)});
        stages.push_back({name + "_instanced.vert", version + "#define INSTANCED 1\n" + engine::BuiltinShaders::Vertex(kind)});
        if (engine::BuiltinShaders::HasPartsVariant(kind))
            stages.push_back({name + "_parts.vert", version + engine::BuiltinShaders::PartsDefines() + engine::BuiltinShaders::Vertex(kind)});
        stages.push_back({name + ".frag", version + engine::BuiltinShaders::Fragment(kind)});
    }
    stages.push_back({"Canvas.vert", engine::UiShaders::Vertex()});
    stages.push_back({"Canvas.frag", engine::UiShaders::Fragment()});
    for (const Stage& s : stages) {
        if (!WriteText(dir / s.file, s.source)) {
            std::cerr << "shaders dump: cannot write " << (dir / s.file) << "\n";
            return 1;
        }
        std::cout << (dir / s.file).string() << "\n";
    }
    return 0;
}

const bool REGISTERED = tools::ToolCommand::Register(
    {"shaders", "dump", "DIR", "writes every shader the game compiles into DIR, one file a stage", &Dump});

} // namespace
