/*
 * Encrypts and decrypts the rest of a stream with AES-128 in CBC mode, under a key derived from a
 * password by PBKDF2. Encrypt and Decrypt load the whole source into memory, get the key from
 * DeriveKey and pass both on to Run, which drives OpenSSL in either direction. The last derived
 * key is shared between calls and guarded by a mutex. The final block is filled with zeros and
 * their number is not stored, so decrypted data can be longer than what was encrypted.
 */
#include "game/persistence/AES.h"

#include <memory>
#include <mutex>
#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "engine/core/Exceptions.h"
#include "settings/PersistenceSettings.h"

namespace game {

namespace {

// OpenSSL takes the vector as a bare pointer and reads one block from it, so the size is checked
// here; the minus one leaves out the closing zero of the string.
static_assert(sizeof(settings::VI_KEY) - 1 == AES::BlockSize, "the initialisation vector is one block");

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::vector<uint8_t> Run(std::span<const uint8_t> in, const AES::Key& key, bool encrypt) {
    if (in.size() % AES::BlockSize != 0) throw engine::Exception("The input data is not a complete block.");
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw engine::Exception("Cipher context could not be created.");
    const auto* iv = reinterpret_cast<const unsigned char*>(settings::VI_KEY);
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        throw engine::Exception("Cipher could not be initialised.");
    // EncryptBytes fills the last block itself. With padding left on, OpenSSL would add its own
    // when encrypting and expect to find it when decrypting.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::vector<uint8_t> out(in.size() + AES::BlockSize);
    int n = 0, tail = 0;
    if (!in.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1)
        throw engine::Exception("Cipher failed.");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) throw engine::Exception("Cipher failed.");
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

std::vector<uint8_t> ReadRest(engine::Stream& src) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        // A read may return less than a full chunk, so only 0 ends the loop.
        size_t n = src.Read(chunk);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

// Guards the two variables below, which change together: g_key is the key derived from
// g_keySecret.
std::mutex g_keyMutex;
std::string g_keySecret;
std::optional<AES::Key> g_key;

} // namespace

AES::Key AES::DeriveKeyUncached(const std::string& password) {
    Key key{};
    const char* salt = settings::SALT_KEY;
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(salt), static_cast<int>(sizeof(settings::SALT_KEY) - 1),
                               KeyIterations, static_cast<int>(key.size()), key.data()) != 1)
        throw engine::Exception("Key derivation failed.");
    return key;
}

AES::Key AES::DeriveKey(const std::string& password) {
    std::lock_guard lock(g_keyMutex);
    // g_key is tested as well because g_keySecret starts out empty and would match an empty
    // password before any key exists.
    if (g_key && g_keySecret == password) return *g_key;
    // Derived before the stored pair is touched, so a throw leaves the old pair usable. PBKDF2 is
    // slow by design, and other callers wait on the lock meanwhile.
    Key key = DeriveKeyUncached(password);
    // The old password's bytes are wiped first, since assigning a new one may leave some of them
    // in memory.
    if (!g_keySecret.empty()) OPENSSL_cleanse(g_keySecret.data(), g_keySecret.size());
    g_keySecret = password;
    g_key = key;
    return key;
}

std::vector<uint8_t> AES::EncryptBytes(std::span<const uint8_t> plain, const Key& key) {
    std::vector<uint8_t> padded(plain.begin(), plain.end());
    // Rounds up to whole blocks: 20 bytes give (20 + 15) / 16 * 16 = 32, while 32 stays 32 and 0
    // stays 0.
    padded.resize((padded.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
    return Run(padded, key, true);
}

std::vector<uint8_t> AES::DecryptBytes(std::span<const uint8_t> cipher, const Key& key) { return Run(cipher, key, false); }

int32_t AES::Encrypt(engine::Stream& src, engine::Stream& dst, const std::string& password) {
    std::vector<uint8_t> plain = ReadRest(src);
    if (plain.empty()) return 0;
    std::vector<uint8_t> cipher = EncryptBytes(plain, DeriveKey(password));
    dst.Write(cipher);
    // Counts the bytes before filling: for 20 bytes this returns 20 although 32 were written,
    // whereas Decrypt returns 32 for the same data.
    return static_cast<int32_t>(plain.size());
}

int32_t AES::Decrypt(engine::Stream& src, engine::Stream& dst, const std::string& password) {
    std::vector<uint8_t> cipher = ReadRest(src);
    std::vector<uint8_t> plain = DecryptBytes(cipher, DeriveKey(password));
    dst.Write(plain);
    return static_cast<int32_t>(plain.size());
}

} // namespace game
