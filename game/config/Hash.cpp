/*
 * Computes CRC-32 values over memory, streams and files. The overloads end in Update, which
 * carries a running value from piece to piece, so hashing "ab" and then "c" gives the same result
 * as "abc".
 */
#include "game/config/Hash.h"

#include <zlib.h>

#include <vector>

#include "engine/core/FileStream.h"
#include "game/core/Log.h"

namespace game {

uint32_t Hash::Update(uint32_t crc, std::span<const uint8_t> bytes) {
    // zlib takes lengths as uInt: feed very large spans in slices.
    uLong c = crc;
    // An empty span skips the loop and returns crc unchanged; zlib's crc32 would give 0 for a null
    // pointer.
    while (!bytes.empty()) {
        size_t n = std::min<size_t>(bytes.size(), 1u << 30);
        c = crc32(c, bytes.data(), static_cast<uInt>(n));
        bytes = bytes.subspan(n);
    }
    return static_cast<uint32_t>(c);
}

uint32_t Hash::CRC32(std::span<const uint8_t> bytes) { return Update(0, bytes); }

uint32_t Hash::CRC32(std::string_view id) {
    return CRC32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(id.data()), id.size()));
}

uint32_t Hash::CRC32(engine::Stream& s) {
    std::vector<uint8_t> buf(64 * 1024);
    uint32_t crc = 0;
    for (;;) {
        // A short read is fine, as only the n bytes received are hashed; zero marks the end.
        size_t n = s.Read(buf);
        if (n == 0) break;
        crc = Update(crc, std::span<const uint8_t>(buf.data(), n));
    }
    return crc;
}

uint32_t Hash::CRC32File(const std::string& path) {
    engine::FileStream fs(path, engine::FileMode::Open, engine::FileAccess::Read);
    return CRC32(fs);
}

bool Hash::CheckFileCRC32(const std::string& path, uint32_t crc) {
    try {
        uint32_t actual = CRC32File(path);
        if (actual == crc) {
            Log::Debug("File CRC32 OK: " + path);
            return true;
        }
        Log::Error("File CRC32 error: " + path + " " + std::to_string(actual) + " VS " + std::to_string(crc));
        return false;
    } catch (const std::exception&) {
        // An unreadable file also gives false, but unlike a mismatch it logs nothing here.
        return false;
    }
}

} // namespace game
