#pragma once
// The save file's cipher: AES-128 in CBC mode with a key derived from a
// caller's secret (PBKDF2-HMAC-SHA1, 1000 iterations) and the build's salt,
// and the build's fixed initialisation vector. Writing pads the last block
// with zero bytes (none when already aligned); reading removes nothing, the
// parser leaves the trailing zeros unread.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Stream.h"

namespace game {

class AES {
public:
    static constexpr int KeyLength = 128;
    static constexpr int BlockSize = 16;
    static constexpr int KeyIterations = 1000;
    using Key = std::array<uint8_t, KeyLength / 8>;

    // Reads `src` from its position to its end and writes the ciphertext to
    // `dst`; returns the number of plaintext bytes read (0: nothing written).
    static int32_t Encrypt(engine::Stream& src, engine::Stream& dst, const std::string& password);
    // Reads the ciphertext from `src` to its end and writes the plaintext to
    // `dst`; returns the number of bytes written. A ciphertext that is not a
    // whole number of blocks raises engine::Exception.
    static int32_t Decrypt(engine::Stream& src, engine::Stream& dst, const std::string& password);

    // The key for a secret. Derivation costs about half a millisecond, so the
    // key of the last secret is kept (in memory only) and reused.
    static Key DeriveKey(const std::string& password);
    // The same without the cache (benchmarks, tests of the cache).
    static Key DeriveKeyUncached(const std::string& password);

    static std::vector<uint8_t> EncryptBytes(std::span<const uint8_t> plain, const Key& key);
    static std::vector<uint8_t> DecryptBytes(std::span<const uint8_t> cipher, const Key& key);
};

} // namespace game
