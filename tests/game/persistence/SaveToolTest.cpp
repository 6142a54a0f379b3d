// trolleon-tool's save commands, and a real process killed or failed by
// strace at each of its system calls while it writes a save.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <sys/wait.h>

#include "engine/core/Application.h"
#include "game/persistence/GameData.h"
#include "tests/game/persistence/PersistTestSupport.h"

using namespace persist_test;

namespace {

const std::string TOOL = TROLLEON_BINARY_DIR "/trolleon-tool";
const std::string DEVICE = "test-device-0001";  // its reverse is SECRET

struct ShellRun {
    int exit = -1;
    std::string out;
};

// Runs a shell command; its standard output, and its exit code (-1 when killed).
ShellRun Shell(const std::string& command) {
    ShellRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = ::pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Before every strace run: LeakSanitizer cannot work under ptrace, so a
// sanitizer build of the tool leaves its leak check out there.
const std::string TRACED = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq ";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// strace is installed and may trace here (containers can forbid ptrace).
bool CanStrace() { return Shell(TRACED + "-o /dev/null true >/dev/null 2>&1").exit == 0; }

class SaveToolTest : public PersistTest {
protected:
    void SetUp() override {
        PersistTest::SetUp();
        engine::Application::SetDeviceUniqueIdentifier(DEVICE);
        for (uint32_t g : {1u, 2u}) {
            game::DataSave s = MakeSave(g, 20);
            std::ofstream(JsonFile(g)) << game::AutogenJson::ToJson(s).dump();
        }
    }
    std::string JsonFile(uint32_t g) const { return (dir / ("gen" + std::to_string(g) + ".json")).string(); }
    std::string Pack(uint32_t g) const { return TOOL + " save pack " + JsonFile(g) + " " + file + " --device-id " + DEVICE; }

    int64_t StartupGeneration() {
        game::GameData data(file, "0.10.0");
        struct Model : game::IPersistent {
            int64_t completed = -1;
            void Load(game::DataGame& d) override { completed = d.progress.completed; }
            void Save(game::DataGame&) override {}
        } model;
        data.RegisterPersistentStructure(&model);
        return data.TryLoadOrCreateNew().Status == game::LoadOrCreateStatus::LOAD ? model.completed : -1;
    }

    // How often the tool makes each system call while it saves over an existing file.
    // Calls of each kind a save makes: how many in all, and how many came
    // before the tool first opened its temporary file (loading libraries,
    // reading the old save), which a kill there cannot tell apart.
    struct Calls {
        std::map<std::string, int> total, beforeSave;
    };
    Calls CountCalls(const std::vector<std::string>& names) {
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ",") + n;
        std::string trace = (dir / "trace").string();
        EXPECT_EQ(Shell(TRACED + "-o " + trace + " -e trace=" + list + " " + Pack(2) + " >/dev/null 2>&1").exit, 0);
        std::ifstream in(trace);
        Calls calls;
        bool saving = false;
        std::string line;
        std::regex call(R"(^\d+\s+(\w+)\()");
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, call)) continue;
            if (!saving && m[1] == "openat" && line.find("game.dat.~") != std::string::npos) saving = true;
            ++calls.total[m[1]];
            if (!saving) ++calls.beforeSave[m[1]];
        }
        return calls;
    }
};

} // namespace

TEST_F(SaveToolTest, DumpPrintsEveryFieldOrTheError) {
    ASSERT_EQ(Shell(Pack(2) + " 2>&1").exit, 0);
    ShellRun dump = Shell(TOOL + " save dump " + file + " --device-id " + DEVICE + " 2>/dev/null");
    ASSERT_EQ(dump.exit, 0);
    auto j = nlohmann::json::parse(dump.out);
    EXPECT_EQ(j["class"], "DataSave");
    EXPECT_EQ(j["local"]["extId"], "ext-42");
    EXPECT_EQ(j["local"]["progress"]["completed"], 2);
    EXPECT_EQ(j["local"]["inventory"]["purchased"].size(), 20u);
    EXPECT_EQ(j["remote"]["player"]["name"], "");
    EXPECT_TRUE(j["local"]["timeRewards"]["daily"].contains("dayIndex"));

    ShellRun wrong = Shell(TOOL + " save dump " + file + " --device-id other 2>&1");
    EXPECT_NE(wrong.exit, 0);
    EXPECT_NE(wrong.out.find("DATA_ERR(MsgPackDataReader read error: "), std::string::npos) << wrong.out;
    ShellRun missing = Shell(TOOL + " save dump " + (dir / "none.dat").string() + " --device-id " + DEVICE + " 2>&1");
    EXPECT_NE(missing.exit, 0);
    EXPECT_NE(missing.out.find("NO_FILE()"), std::string::npos) << missing.out;

    // A name that is not valid UTF-8 is shown, not refused.
    game::DataSave odd = MakeSave(3);
    odd.local->player.name = "Ann\xFF";
    ASSERT_TRUE(game::Persister::SaveToFile(odd, file, SECRET).IsOk());
    ShellRun shown = Shell(TOOL + " save dump " + file + " --device-id " + DEVICE + " 2>/dev/null");
    ASSERT_EQ(shown.exit, 0);
    EXPECT_EQ(nlohmann::json::parse(shown.out)["local"]["player"]["name"], "Ann\xEF\xBF\xBD");
}

// SIGKILL at the N-th call of each kind, for every N the save makes.
TEST_F(SaveToolTest, KillAtEverySystemCallOfASave) {
    if (!CanStrace()) GTEST_SKIP() << "needs strace, allowed to trace processes here";
    ASSERT_EQ(Shell(Pack(1) + " >/dev/null 2>&1").exit, 0);
    Calls calls = CountCalls({"openat", "write", "fsync", "rename", "link", "unlink"});
    ASSERT_GE(calls.total["fsync"], 2);
    ASSERT_GE(calls.total["rename"], 1);
    ASSERT_GE(calls.total["link"], 1);
    ASSERT_LT(calls.beforeSave["openat"], calls.total["openat"]) << "the save's temporary file was never opened";
    int runs = 0;
    for (const auto& [name, count] : calls.total) {
        for (int n = calls.beforeSave[name] + 1; n <= count; ++n) {
            SCOPED_TRACE(name + " #" + std::to_string(n));
            ASSERT_EQ(Shell(Pack(1) + " >/dev/null 2>&1").exit, 0);
            Shell(TRACED + "-o /dev/null -e trace=" + name + " -e inject=" + name + ":signal=SIGKILL:when=" +
                  std::to_string(n) + " " + Pack(2) + " >/dev/null 2>&1");
            int64_t g = StartupGeneration();
            EXPECT_TRUE(g == 1 || g == 2) << g;
            ++runs;
        }
    }
    RecordProperty("kill_points", runs);
}

// EIO or ENOSPC at the N-th call: the tool reports it, the last good save loads,
// and no temporary file stays.
TEST_F(SaveToolTest, InjectedErrorsAtEverySystemCallOfASave) {
    if (!CanStrace()) GTEST_SKIP() << "needs strace, allowed to trace processes here";
    // The sanitizer runtime makes writes of its own at start-up and aborts when one fails.
    if (SANITIZED) GTEST_SKIP() << "not in sanitizer builds: injected errors would hit the sanitizer's own calls";
    ASSERT_EQ(Shell(Pack(1) + " >/dev/null 2>&1").exit, 0);
    auto counts = CountCalls({"write", "fsync", "rename", "link"}).total;
    for (const char* error : {"EIO", "ENOSPC"}) {
        for (const auto& [name, count] : counts) {
            for (int n = 1; n <= count; ++n) {
                SCOPED_TRACE(name + " #" + std::to_string(n) + " " + error);
                ASSERT_EQ(Shell(Pack(1) + " >/dev/null 2>&1").exit, 0);
                ShellRun r = Shell(TRACED + "-o /dev/null -e trace=" + name + " -e inject=" + name + ":error=" + error +
                              ":when=" + std::to_string(n) + " " + Pack(2) + " 2>/dev/null");
                int64_t g = StartupGeneration();
                if (r.exit == 0) {
                    EXPECT_EQ(r.out.rfind("OK, ", 0), 0u) << r.out;
                    EXPECT_EQ(g, 2);
                } else {
                    EXPECT_TRUE(g == 1 || g == 2) << g;
                }
                for (const std::string& f : ListDir(dir))
                    EXPECT_FALSE(f.starts_with("game.dat.~") && !f.ends_with(".bak")) << f;
            }
        }
    }
}
