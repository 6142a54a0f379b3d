#pragma once
// Turns the balance data sources (content/config/*.json) into a bundle.
//
// A source file holds one entry object or {"entries": [ ... ]}. An entry:
//   "strid":  string id as the game spells it ("@game_levels")
//   "id":     config id; by default Configs::ID(strid)
//   "class":  a configuration class (derived from ConfBase)
//   "format": "bin", "lz4" or "file" ("file" also needs "file": a resources path)
//   "fields": the structure's fields by name (see AutogenJson); "id" and
//             "strid" come from the entry and are not repeated there.
// A uint32 field may name another entry by its string id instead of a number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autogen/ConfBase.h"
#include "game/config/BundleWriter.h"

namespace tools {

class BundlePacker {
public:
    struct Source {
        std::string file;
        std::string pointer;
        nlohmann::ordered_json entry;
        uint32_t id = 0;
        uint32_t format = 0;
        std::shared_ptr<game::ConfBase> conf;
    };

    // Reads one source file; raises an error naming the file on bad JSON.
    void AddFile(const std::string& path);
    void AddJson(const nlohmann::ordered_json& j, const std::string& file);
    // Builds every structure, checks the balance rules, writes the bundle.
    std::vector<uint8_t> Pack(uint32_t version);
    const std::vector<game::BundleWriter::FileOutput>& Files() const { return _writer.Files(); }
    const std::vector<Source>& Sources() const { return _sources; }

private:
    void AddEntry(const nlohmann::ordered_json& e, const std::string& file, const std::string& pointer);
    void Validate() const;

    std::vector<Source> _sources;
    game::BundleWriter _writer;
};

} // namespace tools
