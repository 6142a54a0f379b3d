#pragma once
// The check the packer writes beside the configuration bundle, in a small
// file of its own (the bundle's format is left as it is): one text line
// "crc32 <8 hex digits> size <bytes>\n". The game refuses a bundle that does
// not match it, so a damaged install stops at the start instead of playing
// with changed prices, amounts or ids. A CRC-32 catches every change of up
// to 32 bits in a row, every flipped byte among them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class BundleChecksum {
public:
    // Resource path of the check: the bundle's own path with ".crc32".
    static constexpr const char* RESOURCE_PATH = "ext_config/configs/packed_bundle.crc32";

    uint32_t crc = 0;
    uint64_t size = 0;

    static BundleChecksum Of(std::span<const uint8_t> bundle);
    std::string ToText() const;
    // Nothing when the text is not exactly one such line.
    static std::optional<BundleChecksum> Parse(std::string_view text);
    // Empty when `bundle` matches `checkText`; otherwise why not.
    static std::string Verify(std::span<const uint8_t> bundle, std::string_view checkText);
    // Raises "Damaged configuration bundle: <why>" unless `bundle` matches.
    static void Require(std::span<const uint8_t> bundle, std::span<const uint8_t> checkFile);
    // The check's file beside a bundle file: "x/packed_bundle.bytes" gives
    // "x/packed_bundle.crc32.bytes".
    static std::string FileBeside(const std::string& bundleFile);
};

} // namespace game
