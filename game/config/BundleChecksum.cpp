/*
 * Computes, writes and checks a record of a bundle's length and CRC-32. Verify parses the stored
 * line, builds a fresh record from the bytes and returns any mismatch as text, which Require turns
 * into a raised error. ToText and Parse must change together, as one reads what the other writes.
 */
#include "game/config/BundleChecksum.h"

#include <cstdio>

#include "game/config/Hash.h"
#include "game/core/Error.h"

namespace game {

BundleChecksum BundleChecksum::Of(std::span<const uint8_t> bundle) { return {Hash::CRC32(bundle), bundle.size()}; }

std::string BundleChecksum::ToText() const {
    // The longest line is 6 + 8 + 6 + 20 + 1 = 41 characters, so it fits with its terminator.
    char line[64];
    std::snprintf(line, sizeof line, "crc32 %08x size %llu\n", crc, static_cast<unsigned long long>(size));
    return line;
}

std::optional<BundleChecksum> BundleChecksum::Parse(std::string_view text) {
    static constexpr std::string_view CRC = "crc32 ", SIZE = " size ";
    if (text.size() > 64 || !text.starts_with(CRC) || !text.ends_with('\n')) return std::nullopt;
    std::string_view rest = text.substr(CRC.size(), text.size() - CRC.size() - 1);
    // The shortest valid remainder is 15 characters: eight hex digits, " size " and one digit.
    if (rest.size() < 8 + SIZE.size() + 1 || rest.substr(8, SIZE.size()) != SIZE) return std::nullopt;
    BundleChecksum c;
    for (char ch : rest.substr(0, 8)) {
        // Only lower-case hex is accepted, as %08x writes it. Each digit shifts the value by four
        // bits, so "1a" gives 1, then 26.
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        c.crc = c.crc << 4 | static_cast<uint32_t>(d);
    }
    std::string_view digits = rest.substr(8 + SIZE.size());
    // Eighteen digits stay below 10^18, which fits 64 bits, so the sum below cannot overflow.
    if (digits.size() > 18) return std::nullopt;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        c.size = c.size * 10 + static_cast<uint64_t>(ch - '0');
    }
    return c;
}

std::string BundleChecksum::Verify(std::span<const uint8_t> bundle, std::string_view checkText) {
    auto expected = Parse(checkText);
    if (!expected) return "the bundle's check is not readable";
    BundleChecksum actual = Of(bundle);
    if (actual.size != expected->size)
        return "the bundle has " + std::to_string(actual.size) + " bytes, its check says " + std::to_string(expected->size);
    // Fourteen characters cover "crc32 " and its eight digits, leaving out the size and the
    // newline.
    if (actual.crc != expected->crc) return "the bundle does not match its check (" + actual.ToText().substr(0, 14) + ", expected " +
                                            expected->ToText().substr(0, 14) + ")";
    return {};
}

void BundleChecksum::Require(std::span<const uint8_t> bundle, std::span<const uint8_t> checkFile) {
    std::string why = Verify(bundle, std::string_view(reinterpret_cast<const char*>(checkFile.data()), checkFile.size()));
    if (!why.empty()) Error::Raise("Damaged configuration bundle: " + why);
}

std::string BundleChecksum::FileBeside(const std::string& bundleFile) {
    static constexpr std::string_view EXT = ".bytes";
    std::string_view stem(bundleFile);
    if (stem.ends_with(EXT)) stem.remove_suffix(EXT.size());
    return std::string(stem) + ".crc32" + std::string(EXT);
}

} // namespace game
