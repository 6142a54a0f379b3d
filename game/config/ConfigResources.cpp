/*
 * Reads files of the resources store, from disk or through a replacement reader. Read applies
 * IsSafePath before either source sees the path, so a custom reader is bound by the same path
 * rules.
 */
#include "game/config/ConfigResources.h"

#include <fstream>
#include <iterator>

namespace game {

void ConfigResources::SetRoot(std::string dir) { _root = std::move(dir); }

const std::string& ConfigResources::Root() { return _root; }

void ConfigResources::SetReader(Reader reader) { _reader = std::move(reader); }

bool ConfigResources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: "a/" leaves start at 2, equal to the
    // size, and the empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        // Without the unsigned cast, UTF-8 bytes could be negative and pass for control
        // characters.
        for (char c : part)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ConfigResources::Read(const std::string& path) {
    if (!IsSafePath(path)) return std::nullopt;
    return _reader ? _reader(path) : ReadFromDisk(path);
}

std::optional<std::vector<uint8_t>> ConfigResources::ReadFromDisk(const std::string& path) {
    std::ifstream in(_root + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace game
