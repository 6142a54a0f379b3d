/*
 * Gives the save tests numbered states, raw file access that goes past the Persister, and a
 * fixture with its own directory and log. A test usually builds a state with MakeSave, writes it
 * through the Persister to the fixture's `file`, then looks at the raw bytes or asks
 * LoadedGeneration which state is there. The Persister keeps static state between calls, so the
 * fixture calls ForgetVerifiedFiles before a test and removes the fault hook after it.
 */
#pragma once
// Shared pieces of the save tests: a scratch directory, states that tell
// saves apart, their encodings, and a look at what lies in the directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/MemoryStream.h"
#include "engine/core/PlatformLog.h"
#include "game/autogen/AutogenJson.h"
#include "game/autogen/DataSave.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataWriter.h"
#include "game/persistence/Persister.h"

namespace persist_test {

namespace fs = std::filesystem;

inline const std::string SECRET = "1000-ecived-tset";

// A state whose progress counter names it, so a loaded file tells which save it was.
inline game::DataSave MakeSave(uint32_t generation, size_t items = 3, const std::string& extId = "ext-42") {
    game::DataSave s;
    s.local->extId = extId;
    s.local->player.id = 7;
    s.local->progress.completed = generation;
    // Position and amounts follow the generation too, so two saves differ in more than the
    // counter: generation 7 gives position 2 and amounts 7, 8 and 9.
    s.local->progress.position = generation % 5;
    for (size_t i = 0; i < items; ++i) {
        game::DataItem item;
        item.protoId = 1000u + static_cast<uint32_t>(i);
        item.amount = generation + static_cast<uint32_t>(i);
        s.local->inventory.purchased.push_back(item);
    }
    // The remote half is a separate clone with its counter back at 0, so a load that mixes up the
    // halves shows for every generation but 0.
    s.remote = s.local->clone();
    s.remote->progress.completed = 0;
    return s;
}

inline std::vector<uint8_t> Encode(game::DataSave& s) {
    engine::MemoryStream ms;
    metagen::MsgPackDataWriter w(ms);
    auto ctx = metagen::MetaSyncContext::NewForWrite(&w);
    // A failed encoding is recorded but does not stop the test; the bytes written up to then are
    // still returned.
    EXPECT_EQ(metagen::Meta::SyncSafe(ctx, s), metagen::MetaIoError::NONE);
    return ms.ToArray();
}

inline std::string Json(game::DataSave& s) { return game::AutogenJson::ToJson(s).dump(); }

inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
    // A file that cannot be opened gives an empty vector, the same as an empty file. Tests use
    // this to see that a copy is gone.
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names in the directory, sorted.
inline std::vector<std::string> ListDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so comparisons with a fixed list need the sort.
    std::sort(names.begin(), names.end());
    return names;
}

inline bool AnyNameContains(const fs::path& dir, const std::string& part) {
    for (const std::string& n : ListDir(dir))
        if (n.find(part) != std::string::npos) return true;
    return false;
}

// The generation of the state in `file`, or -1 when it does not load.
inline int64_t LoadedGeneration(const std::string& file, const std::string& secret = SECRET) {
    game::DataSave s;
    // Every kind of failure becomes -1, which no generation can be, as MakeSave takes an unsigned
    // number.
    if (!game::Persister::LoadFromFile(s, file, secret).IsOk()) return -1;
    return s.local->progress.completed;
}

// A fresh directory per test; log lines captured; no fault hook left behind.
class PersistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the counter the tests within one process.
        dir = fs::temp_directory_path() /
              ("trolleon-persist-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "game.dat").string();
        game::Persister::ForgetVerifiedFiles();
        _oldSink = engine::PlatformLog::SetSink([this](engine::LogLevel level, std::string_view text) {
            logged.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // A hook may hold references to locals of the finished test, so it goes before anything
        // else is done.
        game::Persister::SetFaultHook({});
        engine::PlatformLog::SetSink(std::move(_oldSink));
        std::error_code ec;
        // The form with an error code does not throw, so a failed clean-up cannot turn into a test
        // failure.
        fs::remove_all(dir, ec);
    }
    bool Logged(const std::string& text, engine::LogLevel level) const {
        for (auto& [l, t] : logged)
            if (l == level && t.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::string file;
    std::vector<std::pair<engine::LogLevel, std::string>> logged;

private:
    static int& Counter() {
        static int c = 0;
        return c;
    }
    engine::PlatformLog::Sink _oldSink;
};

} // namespace persist_test
