// Arbitrary decrypted bytes into the save parser: it must return a result,
// never crash, hang or leak. The first byte picks a second pass through the
// whole loader (encrypt, write, load) for a share of the inputs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/FuzzQuiet.h"
#include "game/autogen/DataSave.h"
#include "game/persistence/AES.h"
#include "game/persistence/Persister.h"

namespace {
const std::string SECRET = "fuzz-secret";

std::string ScratchFile() {
    return "/tmp/trolleon-save-fuzz-" + std::to_string(::getpid()) + ".dat";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet quiet;
    std::span<const uint8_t> bytes(data, size);
    game::DataSave save;
    game::PersistError r = game::Persister::ParsePlaintext(save, bytes);
    if (r.IsOk() && (r.Bytes < 0 || static_cast<size_t>(r.Bytes) > size)) __builtin_trap();

    if (size > 0 && data[0] % 16 == 0) {
        // The same bytes as a file on disk.
        static const game::AES::Key key = game::AES::DeriveKey(SECRET);
        std::vector<uint8_t> cipher = game::AES::EncryptBytes(bytes, key);
        std::string file = ScratchFile();
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(cipher.data(), 1, cipher.size(), f);
            std::fclose(f);
            game::DataSave loaded;
            game::PersistError l = game::Persister::LoadFromFile(loaded, file, SECRET);
            // Zero padding after a complete value is never read.
            if (r.IsOk() && !l.IsOk()) __builtin_trap();
            ::unlink(file.c_str());
        }
    }
    return 0;
}
