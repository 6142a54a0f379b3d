// One save and one start-up load of a realistic state (a few hundred items),
// whole and in parts: encoding, key derivation, encryption, file I/O.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/PlatformLog.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataWriter.h"
#include "game/persistence/AES.h"
#include "game/persistence/GameData.h"
#include "game/persistence/Persister.h"

namespace {

namespace fs = std::filesystem;

// Owns what a player has after a long while: 300 items, 40 levels of sequence, 8 buffs.
class RichModel final : public game::IPersistent {
public:
    // Loaded data is ignored: the model keeps no state, so what Save writes is the same before and
    // after a load.
    void Load(game::DataGame&) override {}
    // Appends to the lists without clearing them, so it expects a fresh DataGame. It adds 300
    // purchased items, 12 equipped ones (every 25th), sequence levels 1000 to 1039 and eight buffs
    // of level 0 to 7. Every third item has amount 1, the others 1000 plus their index.
    void Save(game::DataGame& d) override {
        for (uint32_t i = 0; i < 300; ++i) {
            game::DataItem item;
            item.protoId = 100000u + i * 7919u;
            item.amount = i % 3 == 0 ? 1 : 1000u + i;
            d.inventory.purchased.push_back(item);
            if (i % 25 == 0) d.inventory.equipped.push_back(item);
        }
        for (uint32_t i = 0; i < 40; ++i) d.progress.sequence.push_back(1000u + i);
        d.progress.completed = 137;
        for (int i = 0; i < 8; ++i) {
            game::DataBuff b;
            b.level = static_cast<uint32_t>(i);
            d.buffs.buffs.push_back(b);
        }
        d.timeRewards.daily.lastEntryTime = "12/23/2026 03:36:45";
    }
};

// The key of the save comes from the device id: it is set before any
// GameData of the fixture or of the benchmarks exists.
struct DeviceSetUp {
    DeviceSetUp() {
        engine::PlatformLog::SetMinimumLevel(engine::LogLevel::Error);
        engine::Application::SetDeviceUniqueIdentifier("bench-device-0001");
    }
};

// The order of the members matters, since they are built from top to bottom: file needs dir, and
// data needs file. They are destroyed in reverse, so data goes before the model it was given a
// pointer to.
struct Fixture {
    DeviceSetUp device;
    // The process id gives each run its own directory, so two runs at the same time do not
    // overwrite each other's save.
    fs::path dir = fs::temp_directory_path() / ("trolleon-bench-" + std::to_string(::getpid()));
    std::string file = (dir / "game.dat").string();
    RichModel model;
    game::GameData data{file, "0.10.0"};
    game::DataSave save;
    std::vector<uint8_t> encoded;
    std::vector<uint8_t> cipher;

    // The model is registered before the first load, and FillState then collects its content into
    // save.local. save.remote stays a default DataGame, so only one half of the encoded save is
    // rich. The final SaveLocal puts the file in place for the load benchmarks, even when one of
    // them is run alone.
    Fixture() {
        fs::create_directories(dir);
        data.RegisterPersistentStructure(&model);
        data.TryLoadOrCreateNew();
        save.local = std::make_shared<game::DataGame>();
        data.FillState(*save.local);
        save.remote = std::make_shared<game::DataGame>();
        encoded = Encode(save);
        cipher = game::AES::EncryptBytes(encoded, game::AES::DeriveKey(data.AesSecret()));
        data.SaveLocal();
    }
    ~Fixture() {
        std::error_code ec;
        // The overload with an error code does not throw on file system errors, which matters in a
        // destructor; a directory that can't be removed is left behind.
        fs::remove_all(dir, ec);
    }
    static std::vector<uint8_t> Encode(game::DataSave& s) {
        engine::MemoryStream ms;
        metagen::MsgPackDataWriter w(ms);
        auto ctx = metagen::MetaSyncContext::NewForWrite(&w);
        metagen::Meta::SyncSafe(ctx, s);
        return ms.ToArray();
    }
};

// Built on the first call and shared by all benchmarks in the process. Each of them calls it
// before its loop, so the set-up is never timed, and the directory is removed at exit.
Fixture& F() {
    static Fixture f;
    return f;
}

void BM_SaveLocal(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) benchmark::DoNotOptimize(f.data.SaveLocal());
    // The size of the encoded save before encryption, not that of the file on disk.
    state.counters["bytes"] = static_cast<double>(f.encoded.size());
}
BENCHMARK(BM_SaveLocal)->Unit(benchmark::kMicrosecond);

void BM_SaveFillState(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        // A new DataGame for each pass, since RichModel::Save appends: a reused one would hold 600
        // items after two passes.
        game::DataGame g;
        f.data.FillState(g);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_SaveFillState)->Unit(benchmark::kMicrosecond);

void BM_SaveEncode(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) benchmark::DoNotOptimize(Fixture::Encode(f.save));
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

void BM_KeyDerivation(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) benchmark::DoNotOptimize(game::AES::DeriveKeyUncached(f.data.AesSecret()));
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

void BM_KeyCached(benchmark::State& state) {
    Fixture& f = F();
    // The fixture has already derived the key for this secret, so this measures finding it again,
    // to be compared with BM_KeyDerivation.
    for (auto _ : state) benchmark::DoNotOptimize(game::AES::DeriveKey(f.data.AesSecret()));
}
BENCHMARK(BM_KeyCached)->Unit(benchmark::kMicrosecond);

void BM_SaveEncrypt(benchmark::State& state) {
    Fixture& f = F();
    // Derived before the loop, so that only the encryption is timed.
    game::AES::Key key = game::AES::DeriveKey(f.data.AesSecret());
    for (auto _ : state) benchmark::DoNotOptimize(game::AES::EncryptBytes(f.encoded, key));
}
BENCHMARK(BM_SaveEncrypt)->Unit(benchmark::kMicrosecond);

// Encoding, encryption (cached key) and the file step: temporary file, fsync,
// link, rename, directory fsync. The file step is this less the two above.
void BM_SaveToFile(benchmark::State& state) {
    Fixture& f = F();
    // Replaces the fixture's file at each pass under the same secret, so the load benchmarks can
    // still read it whatever order they run in.
    for (auto _ : state) benchmark::DoNotOptimize(game::Persister::SaveToFile(f.save, f.file, f.data.AesSecret()));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

// A whole start-up load of the saved file; a load that does not succeed is
// reported as an error rather than timed.
void BM_StartupLoad(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        game::GameData data(f.file, "0.10.0");
        RichModel model;
        data.RegisterPersistentStructure(&model);
        game::LoadOrCreateResult r = data.TryLoadOrCreateNew();
        // A load that fell back to creating new data counts as a failure too, because it would
        // time a different path.
        if (r.Status != game::LoadOrCreateStatus::LOAD) {
            state.SkipWithError(("load failed: " + r.PersistError.ToString()).c_str());
            // SkipWithError only marks the run as failed and does not leave the loop.
            break;
        }
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMicrosecond);

void BM_LoadReadFile(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        std::ifstream in(f.file, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration. The vector isn't told the size beforehand, so its growth is part
        // of the time.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LoadReadFile)->Unit(benchmark::kMicrosecond);

void BM_LoadDecrypt(benchmark::State& state) {
    Fixture& f = F();
    game::AES::Key key = game::AES::DeriveKey(f.data.AesSecret());
    for (auto _ : state) benchmark::DoNotOptimize(game::AES::DecryptBytes(f.cipher, key));
}
BENCHMARK(BM_LoadDecrypt)->Unit(benchmark::kMicrosecond);

void BM_LoadParse(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        game::DataSave s;
        // Starts from the fixture's plain bytes, so neither the file nor decryption is included.
        benchmark::DoNotOptimize(game::Persister::ParsePlaintext(s, f.encoded));
    }
}
BENCHMARK(BM_LoadParse)->Unit(benchmark::kMicrosecond);

} // namespace
