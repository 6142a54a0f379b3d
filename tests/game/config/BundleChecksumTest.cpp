/*
 * Holds a bundle's check text to its bundle: Verify answers with an empty string on a match and
 * otherwise with the reason for refusal.
 */
#include "game/config/BundleChecksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::BundleChecksum;

TEST(BundleChecksum, MatchesOnlyTheBundleItWasMadeFor) {
    std::vector<uint8_t> bundle{1, 1, 0, 0, 0, 3, 0, 0, 0, 0x91, 0x90, 0x7F};
    const std::string check = BundleChecksum::Of(bundle).ToText();
    EXPECT_EQ(check.substr(0, 6), "crc32 ");
    EXPECT_EQ(BundleChecksum::Verify(bundle, check), "");
    // Any one byte changed in any way is refused.
    for (size_t i = 0; i < bundle.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            // A fresh copy for each flip keeps the damage to a single bit, 12 * 8 = 96 variants in
            // total.
            auto changed = bundle;
            changed[i] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_NE(BundleChecksum::Verify(changed, check), "") << "byte " << i << " bit " << bit;
        }
    auto shorter = bundle;
    shorter.pop_back();
    // A wrong length is reported as such, with both sizes, not as a checksum mismatch.
    EXPECT_EQ(BundleChecksum::Verify(shorter, check), "the bundle has 11 bytes, its check says 12");
}

TEST(BundleChecksum, AnUnreadableCheckRefusesTheBundle) {
    std::vector<uint8_t> bundle{1, 2, 3};
    std::string good = BundleChecksum::Of(bundle).ToText();
    // Parsing is strict: a lost last character, a non-hex digit, text after the size, a missing
    // size, upper case and a doubled text are refused alike.
    for (const std::string& bad : std::vector<std::string>{"", good.substr(0, good.size() - 1), "crc32 0000000g size 3\n", "crc32 00000000 size 3x\n",
                            "crc32 00000000 size \n", "CRC32 " + good.substr(6), good + good}) {
        EXPECT_EQ(BundleChecksum::Verify(bundle, bad), "the bundle's check is not readable") << bad;
    }
    EXPECT_EQ(BundleChecksum::FileBeside("res/ext_config/configs/packed_bundle.bytes"), "res/ext_config/configs/packed_bundle.crc32.bytes");
}
