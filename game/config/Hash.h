#pragma once
// CRC helpers that give string ids and class ids their numbers: the standard
// CRC-32 (zlib's), optionally masked to 28 or 20 bits.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Stream.h"

namespace game {

class Hash {
public:
    static constexpr uint32_t MASK_28 = 0x0FFFFFFFu;
    static constexpr uint32_t MASK_20 = 0x000FFFFFu;

    static uint32_t CRC32(std::string_view id);
    static uint32_t CRC28(std::string_view id) { return CRC32(id) & MASK_28; }
    static uint32_t CRC20(std::string_view id) { return CRC32(id) & MASK_20; }
    static uint32_t CRC32(std::span<const uint8_t> bytes);
    static uint32_t CRC28(std::span<const uint8_t> bytes) { return CRC32(bytes) & MASK_28; }
    static uint32_t CRC20(std::span<const uint8_t> bytes) { return CRC32(bytes) & MASK_20; }
    // From the stream's position to its end.
    static uint32_t CRC32(engine::Stream& s);
    static uint32_t CRC32File(const std::string& path);
    // Compares a file's CRC-32 with `crc`; false too when the file cannot be read.
    static bool CheckFileCRC32(const std::string& path, uint32_t crc);
    // Continues a CRC-32 over more bytes.
    static uint32_t Update(uint32_t crc, std::span<const uint8_t> bytes);
};

} // namespace game
