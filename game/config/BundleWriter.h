#pragma once
// Writes a configuration bundle that Configs reads: the game's own writing
// pass produces every payload, so packer and game share one definition of
// each structure.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/metagen/IMetaStruct.h"

namespace game {

class BundleWriter {
public:
    struct Entry {
        uint32_t format;
        uint32_t id;
        // As callers spell it ("@game_levels"); empty for none.
        std::string strid;
        std::shared_ptr<metagen::IMetaStruct> conf;
        // For file-reference entries: the resources path the payload names.
        std::string fileRef;
    };
    // A file-reference entry's content, to be stored at `path` in the resources store.
    struct FileOutput {
        std::string path;
        std::vector<uint8_t> bytes;
    };

    // Raises an error on a zero id, a duplicate id or strid, or an unsafe file reference.
    void Add(Entry entry);
    const std::vector<Entry>& Entries() const { return _entries; }

    std::vector<uint8_t> Build(uint32_t version = 1);
    const std::vector<FileOutput>& Files() const { return _files; }

    // The structure as one MessagePack container of its fields.
    static std::vector<uint8_t> Serialize(metagen::IMetaStruct& conf);
    // A 4-byte little-endian length, then the LZ4 block.
    static std::vector<uint8_t> CompressLz4(std::span<const uint8_t> bytes);

private:
    std::vector<Entry> _entries;
    std::vector<FileOutput> _files;
};

} // namespace game
