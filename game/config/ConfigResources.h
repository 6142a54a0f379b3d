#pragma once
// Where the configuration reads files from the resources store: the bundle
// itself and the payloads of file-reference entries. Paths are relative to the
// store's root and may not leave it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ConfigResources {
public:
    // The bundle's file in the store: resource path "ext_config/configs/packed_bundle", a ".bytes" text asset.
    static constexpr const char* BUNDLE_FILE = "ext_config/configs/packed_bundle.bytes";

    using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

    // The store's folder on disk for the default reader ("resources" until set).
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // Replaces the default disk reader (for a packaged store); an empty function restores it.
    static void SetReader(Reader reader);

    // A relative path of plain names: no leading slash, no "." or ".." parts,
    // no backslash, no empty part, no control character.
    static bool IsSafePath(std::string_view path);
    // The file's whole content; nothing when the path is unsafe or the file cannot be read.
    static std::optional<std::vector<uint8_t>> Read(const std::string& path);

private:
    static std::optional<std::vector<uint8_t>> ReadFromDisk(const std::string& path);
    static inline std::string _root = "resources";
    static inline Reader _reader;
};

} // namespace game
