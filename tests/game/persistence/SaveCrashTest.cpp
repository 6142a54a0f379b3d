// A save interrupted anywhere (process killed, I/O error, full disk, power
// cut) must leave a state that loads and is at least the last save that was
// reported as done; the game must never start a new game over it.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "game/persistence/GameData.h"
#include "tests/game/persistence/PersistTestSupport.h"

using namespace persist_test;
using game::Persister;

namespace {

class ProgressModel final : public game::IPersistent {
public:
    uint32_t completed = 0;
    void Load(game::DataGame& d) override { completed = d.progress.completed; }
    void Save(game::DataGame& d) override { d.progress.completed = completed; }
};

class SaveCrashTest : public PersistTest {
protected:
    void SetUp() override {
        PersistTest::SetUp();
        // Its reverse is the tests' secret.
        engine::Application::SetDeviceUniqueIdentifier("test-device-0001");
    }

    // What the game's start-up makes of the directory: the loaded generation,
    // or -1 when it would start a new game.
    int64_t StartupGeneration(const std::string& f) {
        game::GameData data(f, "0.10.0");
        ProgressModel model;
        data.RegisterPersistentStructure(&model);
        game::LoadOrCreateResult r = data.TryLoadOrCreateNew();
        if (r.Status != game::LoadOrCreateStatus::LOAD) ADD_FAILURE() << "a new game after " << r.PersistError.ToString();
        return r.Status == game::LoadOrCreateStatus::LOAD ? int64_t(model.completed) : -1;
    }

    static int Orphans(const fs::path& d) {
        int n = 0;
        for (const std::string& name : ListDir(d)) n += name.find(".~") != std::string::npos;
        return n;
    }
};

constexpr int STOPPED = 42;

// Runs one save of `generation` in a child process that dies right before
// its `stop_at`-th file-system call. True when the save ran to its end.
bool SaveInChildStoppingAt(const std::string& file, uint32_t generation, int stop_at) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int calls = 0;
        Persister::SetFaultHook([&](Persister::FileOp, const std::string&) {
            if (++calls == stop_at) ::_exit(STOPPED);
            return 0;
        });
        game::DataSave s = MakeSave(generation);
        ::_exit(Persister::SaveToFile(s, file, SECRET).IsOk() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the save failed on its own";
    return WEXITSTATUS(status) == 0;
}

// Mounts a file system for the length of a test; empty `error` when mounted.
struct Mount {
    fs::path point;
    std::string error;
    Mount(const fs::path& at, const std::string& command) : point(at) {
        fs::create_directories(at);
        if (std::system((command + " 2>/dev/null").c_str()) != 0) error = "could not run: " + command;
    }
    ~Mount() {
        if (error.empty()) ::umount2(point.c_str(), MNT_DETACH);
    }
};

} // namespace

// A process death before each file-system call of a save over an existing one.
TEST_F(SaveCrashTest, KillBeforeEveryStepOfASave) {
    game::DataSave first = MakeSave(1);
    ASSERT_TRUE(Persister::SaveToFile(first, file, SECRET).IsOk());
    int steps = 0;
    for (int stop = 1; stop < 100; ++stop) {
        SCOPED_TRACE("stopped at call " + std::to_string(stop));
        bool finished = SaveInChildStoppingAt(file, 2, stop);
        int64_t g = StartupGeneration(file);
        EXPECT_TRUE(g == 1 || g == 2) << g;
        if (finished) {
            EXPECT_EQ(g, 2);
            steps = stop - 1;
            break;
        }
        // The next good save tidies what the dead one left.
        game::DataSave again = MakeSave(1);
        ASSERT_TRUE(Persister::SaveToFile(again, file, SECRET).IsOk());
        EXPECT_EQ(ListDir(dir), std::vector<std::string>{"game.dat"});
    }
    EXPECT_GE(steps, 10);  // every call of the replace sequence was a stop point
}

// Random kills of a process that saves one state after another.
TEST_F(SaveCrashTest, RandomKillsNeverLoseAnAcknowledgedSave) {
    int rounds = 1000;
    if (const char* env = std::getenv("TROLLEON_KILL_ROUNDS")) rounds = std::atoi(env);
    game::DataSave start = MakeSave(1, 100);
    ASSERT_TRUE(Persister::SaveToFile(start, file, SECRET).IsOk());
    int64_t loaded = 1;
    std::mt19937 rng(20261223);
    int interruptedWithLeftovers = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        uint32_t base = static_cast<uint32_t>(loaded);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipefd[0]);
            for (uint32_t g = base + 1;; ++g) {
                game::DataSave s = MakeSave(g, 100);
                if (Persister::SaveToFile(s, file, SECRET).IsOk()) {
                    if (::write(pipefd[1], &g, sizeof g) != sizeof g) ::_exit(3);
                }
            }
        }
        ::close(pipefd[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(100, 4000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        uint32_t acked = base, g = 0;
        while (::read(pipefd[0], &g, sizeof g) == sizeof g) acked = std::max(acked, g);
        ::close(pipefd[0]);

        interruptedWithLeftovers += Orphans(dir) > 0;
        loaded = StartupGeneration(file);
        ASSERT_GE(loaded, int64_t(acked)) << "round " << round;
        // A save that completed in this round removed all older leftovers.
        if (acked > base) {
            ASSERT_LE(Orphans(dir), 2) << "round " << round;
        }
    }
    RecordProperty("interrupted_with_leftovers", interruptedWithLeftovers);
}

TEST_F(SaveCrashTest, FullDiskKeepsThePreviousSave) {
    Mount tmpfs(dir / "small", "mount -t tmpfs -o size=128k tmpfs " + (dir / "small").string());
    if (!tmpfs.error.empty()) GTEST_SKIP() << "needs root to mount a small tmpfs (" << tmpfs.error << ")";
    std::string f = (tmpfs.point / "game.dat").string();
    game::DataSave small = MakeSave(1, 10);
    ASSERT_TRUE(Persister::SaveToFile(small, f, SECRET).IsOk());
    game::DataSave huge = MakeSave(2, 40000);
    game::PersistError r = Persister::SaveToFile(huge, f, SECRET);
    EXPECT_EQ(r.Code, game::PersistCode::IO_ERR_DISK_FULL) << r.ToString();
    EXPECT_EQ(ListDir(tmpfs.point), std::vector<std::string>{"game.dat"});
    EXPECT_EQ(LoadedGeneration(f), 1);
    // Room enough again: saving goes on.
    game::DataSave next = MakeSave(3, 10);
    EXPECT_TRUE(Persister::SaveToFile(next, f, SECRET).IsOk());
    EXPECT_EQ(LoadedGeneration(f), 3);
}

// Power lost after five saves: the journal is dropped unflushed, as a cut would.
TEST_F(SaveCrashTest, PowerCutAfterSavesKeepsTheLastOne) {
    if (std::system("command -v xfs_io >/dev/null && command -v mkfs.ext4 >/dev/null") != 0)
        GTEST_SKIP() << "needs xfs_io (xfsprogs) and mkfs.ext4";
    fs::path image = dir / "disk.img", point = dir / "disk";
    ASSERT_EQ(std::system(("truncate -s 16M " + image.string() + " && mkfs.ext4 -q " + image.string()).c_str()), 0);
    std::string mount = "mount -o loop " + image.string() + " " + point.string();
    std::string f = (point / "saves" / "game.dat").string();
    {
        Mount disk(point, mount);
        if (!disk.error.empty()) GTEST_SKIP() << "mounting a loop device is not allowed here (" << disk.error << ")";
        for (uint32_t g = 1; g <= 5; ++g) {
            game::DataSave s = MakeSave(g, 200);
            ASSERT_TRUE(Persister::SaveToFile(s, f, SECRET).IsOk());
        }
        ASSERT_EQ(std::system(("xfs_io -x -c shutdown " + point.string()).c_str()), 0);
    }
    Mount again(point, mount);
    ASSERT_TRUE(again.error.empty()) << again.error;
    EXPECT_EQ(StartupGeneration(f), 5);
}
