/*
 * Pins down how a state becomes an encrypted file and comes back. Saving encodes the state, pads
 * it with zeros to whole 16-byte blocks, encrypts it with a key derived from the secret, writes a
 * temporary file and renames that over the save; loading decrypts and parses. The tests check this
 * format, the result codes and log lines, the order of the file steps and what remains in the
 * directory afterwards. Many of them set a fault hook that sees each file operation and can make
 * it fail by returning an errno. They remove it before reading results, because loads consult it
 * too.
 */
#include "game/persistence/Persister.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "engine/core/StringFormat.h"
#include "game/persistence/AES.h"
#include "tests/game/persistence/PersistTestSupport.h"

using namespace persist_test;
using game::PersistCode;
using game::Persister;

namespace {

// A state whose encoding has exactly `size` bytes (the external id's length is the dial).
game::DataSave SaveOfEncodedSize(size_t size) {
    // The id is set on the local half alone, after the remote was cloned, so one more character
    // does not add two bytes and odd as well as even sizes can be met. Each length is tried by
    // encoding the whole state. A size below that of an empty id is never reached and ends in the
    // failure below.
    for (size_t n = 0; n < 400; ++n) {
        game::DataSave s = MakeSave(1, 1);
        s.local->extId = std::string(n, 'x');
        if (Encode(s).size() == size) return s;
    }
    ADD_FAILURE() << "no state encodes to " << size << " bytes";
    return {};
}

} // namespace

TEST(PersistError, TextForms) {
    EXPECT_EQ(game::PersistError::Ok(112).ToString(), "OK, 112 bytes");
    // Without a description the parentheses stay but are empty.
    EXPECT_EQ(game::PersistError(PersistCode::NO_FILE).ToString(), "NO_FILE()");
    EXPECT_EQ(game::PersistError(PersistCode::IO_ERR, "boom").ToString(), "IO_ERR(boom)");
    EXPECT_EQ(game::PersistError(PersistCode::IO_ERR_DISK_FULL, "x").ToString(), "IO_ERR_DISK_FULL(x)");
    // 9 stands for a code without a name: it is printed as its number.
    EXPECT_EQ(game::PersistError(static_cast<PersistCode>(9), "x").ToString(), "9(x)");
    game::PersistError e(PersistCode::NO_SECRET, "s");
    EXPECT_EQ(static_cast<PersistCode>(e), PersistCode::NO_SECRET);
    // The numeric value is pinned as well, so reordering the enum shows up here.
    EXPECT_EQ(static_cast<int32_t>(e), 6);
    EXPECT_FALSE(e.IsOk());
}

TEST(AES, KeyIsPbkdf2OfTheSecretWithTheBuildSalt) {
    // Reference value from an independent PBKDF2-HMAC-SHA1 (1000 rounds, 16 bytes) over the default salt.
    const game::AES::Key expected{0xdc, 0x16, 0x9d, 0x77, 0x96, 0x19, 0xda, 0xc0,
                                  0x8a, 0xc3, 0x25, 0xe8, 0xc3, 0xa6, 0xcd, 0x7d};
    EXPECT_EQ(game::AES::DeriveKeyUncached(SECRET), expected);
    // The secrets are asked for in the order SECRET, other, SECRET. A cache that ignored the
    // secret would hand out the first key for the second call, or the second key for the third.
    EXPECT_EQ(game::AES::DeriveKey(SECRET), expected);
    EXPECT_NE(game::AES::DeriveKey("other"), expected);
    // The cache follows the secret it was asked for.
    EXPECT_EQ(game::AES::DeriveKey(SECRET), expected);
}

TEST_F(PersistTest, FileIsTheEncodingPaddedToWholeBlocks) {
    // 100 bytes need seven blocks, which makes 112; 96 bytes are six blocks already and get no
    // extra one.
    for (auto [encoded, onDisk] : {std::pair<size_t, size_t>{100, 112}, {96, 96}}) {
        game::DataSave s = SaveOfEncodedSize(encoded);
        ASSERT_EQ(Encode(s).size(), encoded);
        game::PersistError saved = Persister::SaveToFile(s, file, SECRET);
        ASSERT_TRUE(saved.IsOk()) << saved.ToString();
        // Bytes counts the encoding and not the file: 100 for the file of 112 bytes.
        EXPECT_EQ(saved.Bytes, static_cast<int64_t>(encoded));
        std::vector<uint8_t> bytes = ReadBytes(file);
        EXPECT_EQ(bytes.size(), onDisk);

        // The file is the ciphertext alone: decrypting gives the encoding and zero padding.
        std::vector<uint8_t> plain = game::AES::DecryptBytes(bytes, game::AES::DeriveKeyUncached(SECRET));
        std::vector<uint8_t> expected = Encode(s);
        // Adds 12 zeros to the 100 bytes and none to the 96.
        expected.resize(onDisk, 0);
        EXPECT_EQ(plain, expected);

        // The padding zeros are left unread.
        game::DataSave back;
        game::PersistError loaded = Persister::LoadFromFile(back, file, SECRET);
        ASSERT_TRUE(loaded.IsOk()) << loaded.ToString();
        EXPECT_EQ(loaded.Bytes, static_cast<int64_t>(encoded));
        EXPECT_EQ(Json(back), Json(s));
    }
}

TEST_F(PersistTest, RoundTripOfALargeState) {
    // 400 items make the encoding run over many blocks, where the default three fill only a few.
    game::DataSave s = MakeSave(31, 400);
    game::PersistError saved = Persister::SaveToFile(s, file, SECRET);
    ASSERT_TRUE(saved.IsOk());
    game::DataSave back;
    game::PersistError loaded = Persister::LoadFromFile(back, file, SECRET);
    ASSERT_TRUE(loaded.IsOk());
    EXPECT_EQ(loaded.Bytes, saved.Bytes);
    EXPECT_EQ(Json(back), Json(s));
    // Compares the pointers: after a load the two halves must be separate objects, or a change to
    // one would show in the other.
    EXPECT_NE(back.local, back.remote);
    EXPECT_TRUE(Logged("Saved to file: " + file + ", OK, " + std::to_string(saved.Bytes) + " bytes", engine::LogLevel::Info));
    EXPECT_TRUE(Logged("Loading from file: " + file + "(OK, " + std::to_string(saved.Bytes) + " bytes)", engine::LogLevel::Info));
}

TEST_F(PersistTest, LoadFailures) {
    game::DataSave good = MakeSave(3);
    ASSERT_TRUE(Persister::SaveToFile(good, file, SECRET).IsOk());
    std::vector<uint8_t> valid = ReadBytes(file);

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string secret;
        PersistCode code;
        std::string description;
    };
    // The start of the parser's message. What follows it may vary, so the cases compare only this
    // much.
    const std::string missing = "MsgPackDataReader read error: ";
    // The cases run in order on one file, and each begins with what the one before left there. The
    // first needs the intact save; those after a damaging case write their own content. 17 bytes
    // are one more than a block, so decryption itself refuses them, while 32 bytes decrypt as two
    // whole blocks and fail only in the parser. Keep this in mind when adding or moving a case.
    std::vector<Case> cases = {
        {"other secret", [] {}, "another-device", PersistCode::DATA_ERR, missing},
        {"17 bytes", [&] { WriteBytes(file, std::vector<uint8_t>(valid.begin(), valid.begin() + 17)); }, SECRET,
         PersistCode::IO_ERR, "The input data is not a complete block."},
        {"cut at a block boundary", [&] { WriteBytes(file, std::vector<uint8_t>(valid.begin(), valid.begin() + 32)); }, SECRET,
         PersistCode::DATA_ERR, missing},
        {"empty file", [&] { WriteBytes(file, {}); }, SECRET, PersistCode::DATA_ERR, missing},
        {"flipped byte", [&] { auto b = valid; b[5] ^= 0x40; WriteBytes(file, b); }, SECRET, PersistCode::DATA_ERR, missing},
        {"empty secret", [&] { WriteBytes(file, valid); }, "", PersistCode::NO_SECRET, "Sekret is empty"},
        {"a directory in its place", [&] { fs::remove(file); fs::create_directory(file); }, SECRET, PersistCode::IO_ERR,
         "Can't read file: " + file},
        {"read error", [&] {
             // The case before left a directory under this name, which has to go before the bytes
             // can be written.
             fs::remove_all(file);
             WriteBytes(file, valid);
             Persister::SetFaultHook([](Persister::FileOp op, const std::string&) { return op == Persister::FileOp::Read ? EIO : 0; });
         }, SECRET, PersistCode::IO_ERR, "Can't read file: " + file + ": Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Cleared after the preparation, so the log checks below can match only lines of this one
        // load.
        logged.clear();
        game::DataSave s;
        game::PersistError r = Persister::LoadFromFile(s, file, c.secret);
        Persister::SetFaultHook({});
        EXPECT_EQ(r.Code, c.code) << r.ToString();
        ASSERT_TRUE(r.Description.has_value());
        EXPECT_EQ(r.Description->substr(0, c.description.size()), c.description);
        EXPECT_EQ(r.Bytes, 0);
        // An empty secret is turned down as such and not as a read error, so no warning is asked
        // for.
        if (c.code != PersistCode::NO_SECRET) {
            EXPECT_TRUE(Logged("IO read error: ", engine::LogLevel::Warning));
        }
        EXPECT_TRUE(Logged("Loading from file: " + file + "(" + r.ToString() + ")", engine::LogLevel::Info));
    }
}

TEST_F(PersistTest, MissingFileIsNoFileWhateverLiesBeside) {
    // The name is that of a leftover which LoadFromBackups would look at. LoadFromFile must still
    // answer NO_FILE and leave recovery to that call.
    WriteBytes(file + ".~0.5", {1, 2, 3});
    game::DataSave s;
    game::PersistError r = Persister::LoadFromFile(s, file, SECRET);
    EXPECT_EQ(r.Code, PersistCode::NO_FILE);
    EXPECT_FALSE(r.Description.has_value());
    ASSERT_FALSE(logged.empty());
    const std::string& line = logged.back().second;
    EXPECT_NE(line.find("Loading from file: " + file + "(NO_FILE())"), std::string::npos) << line;
}

TEST_F(PersistTest, EmptySecretWritesNothing) {
    game::DataSave s = MakeSave(1);
    // The subdirectory does not exist yet. That the listing below is empty shows the secret is
    // checked before even a directory is created.
    std::string nested = (dir / "sub" / "game.dat").string();
    game::PersistError r = Persister::SaveToFile(s, nested, "");
    EXPECT_EQ(r.Code, PersistCode::NO_SECRET);
    EXPECT_EQ(r.Description, "secret is empty");
    EXPECT_TRUE(ListDir(dir).empty());
    EXPECT_TRUE(Logged("Saved to file: " + nested + ", NO_SECRET(secret is empty)", engine::LogLevel::Info));
}

TEST_F(PersistTest, AStateThatCannotBeEncodedTouchesNoFile) {
    game::DataSave s = MakeSave(1);
    ASSERT_TRUE(Persister::SaveToFile(s, file, SECRET).IsOk());
    game::DataSave broken = MakeSave(2);
    // Without its remote half the state cannot be encoded. Encoding comes before the first file
    // step, so the old save stays at generation 1 and no temporary file appears.
    broken.remote.reset();
    game::PersistError r = Persister::SaveToFile(broken, file, SECRET);
    EXPECT_EQ(r.Code, PersistCode::DATA_ERR);
    EXPECT_EQ(r.Description, "Data write error: GENERIC");
    EXPECT_EQ(ListDir(dir), std::vector<std::string>{"game.dat"});
    EXPECT_EQ(LoadedGeneration(file), 1);
}

TEST_F(PersistTest, TemporaryNameHasARandomPart) {
    // The part after ".~" is a number in [0, 1] written as the game writes
    // numbers (it reads back to the same text).
    const std::string prefix = file + ".~";
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string t = Persister::MakeTempPath(file);
        // rfind with position 0 matches only at the very start, so this asks whether the name
        // begins with the prefix.
        ASSERT_EQ(t.rfind(prefix, 0), 0u) << t;
        std::string part = t.substr(prefix.size());
        char* end = nullptr;
        float r = std::strtof(part.c_str(), &end);
        // strtof must stop at the end of the text; a stop earlier would mean that something other
        // than a number follows.
        EXPECT_TRUE(!part.empty() && *end == '\0') << t;
        EXPECT_GE(r, 0.f) << t;
        EXPECT_LE(r, 1.f) << t;
        EXPECT_EQ(engine::ToText(r), part) << t;
        names.insert(t);
    }
    // Of twenty names at least sixteen must differ. That allows a few chance repeats but not a
    // name that hardly changes.
    EXPECT_GT(names.size(), 15u);
    // The backup's name is built from the temporary one, so it carries the same random part and
    // belongs to one attempt at saving.
    EXPECT_EQ(Persister::BackupPath(file + ".~0.25"), file + ".~0.25.bak");
}

// Every step of a save over an existing file, with what the directory holds
// at each step: at no moment is there no readable save.
TEST_F(PersistTest, ReplaceSequenceNeverLeavesTheSaveMissing) {
    game::DataSave first = MakeSave(1), second = MakeSave(2);
    ASSERT_TRUE(Persister::SaveToFile(first, file, SECRET).IsOk());
    // A fixed name, so that the steps can be compared word for word. SaveToFile makes a random
    // one, which is why DoSaveToFile is called directly here.
    std::string tmp = file + ".~0.375";
    std::vector<std::string> steps;
    Persister::SetFaultHook([&](Persister::FileOp op, const std::string& path) {
        // Reads pass unrecorded: the expected list is about the steps that write, and a save may
        // also read the file it is about to replace.
        if (op == Persister::FileOp::Read) return 0;
        steps.push_back(std::string(Persister::FileOpName(op)) + " " + fs::path(path).filename().string());
        // Checked with plain reads, which consult no hook.
        EXPECT_TRUE(fs::exists(file)) << steps.back();
        return 0;
    });
    ASSERT_TRUE(Persister::DoSaveToFile(second, file, tmp, SECRET).IsOk());
    Persister::SetFaultHook({});
    // The order is what protects the save. The data is flushed before the rename, so the name
    // never points to content that may be lost in a crash. The old backup name is removed first
    // because link fails when its target exists. The link keeps the old state until the rename is
    // done, and the directory is flushed before that backup goes, so the new name is on disk by
    // then.
    std::vector<std::string> expected = {
        "mkdir " + dir.filename().string(), "mkdir " + dir.filename().string(),
        "open game.dat.~0.375", "write game.dat.~0.375", "fsync game.dat.~0.375", "close game.dat.~0.375",
        "unlink game.dat.~0.375.bak", "link game.dat", "rename game.dat.~0.375", "fsync-dir " + dir.filename().string(),
        "unlink game.dat.~0.375.bak"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(ListDir(dir), std::vector<std::string>{"game.dat"});
    EXPECT_EQ(LoadedGeneration(file), 2);
}

TEST_F(PersistTest, RepeatedSavesLeaveOnlyTheSaveFile) {
    for (uint32_t g = 1; g <= 5; ++g) {
        game::DataSave s = MakeSave(g);
        // Each save meets the file of the round before, so from the second round on a backup is
        // made and has to be gone again.
        ASSERT_TRUE(Persister::SaveToFile(s, file, SECRET).IsOk());
        EXPECT_FALSE(AnyNameContains(dir, ".bak"));
        EXPECT_FALSE(AnyNameContains(dir, ".~"));
        EXPECT_EQ(LoadedGeneration(file), g);
    }
}

TEST_F(PersistTest, InjectedFailuresKeepThePreviousSave) {
    using Op = Persister::FileOp;
    struct Case {
        Op op;
        int err;
        PersistCode code;
        const char* message;
        // The new state is in place when the failure came after the rename.
        int64_t generationAfter;
    };
    // ENOSPC and EDQUOT, the full disk and the used-up quota, give IO_ERR_DISK_FULL at whatever
    // step they come; the other errors give IO_ERR.
    const Case cases[] = {
        {Op::MakeDir, EACCES, PersistCode::IO_ERR, "IO write error: Can't create directory: ", 1},
        {Op::Open, ENOSPC, PersistCode::IO_ERR_DISK_FULL, "IO write error: Can't create file: ", 1},
        {Op::Open, EACCES, PersistCode::IO_ERR, "IO write error: Can't create file: ", 1},
        {Op::Write, ENOSPC, PersistCode::IO_ERR_DISK_FULL, "IO write error: Can't write file: ", 1},
        {Op::Write, EDQUOT, PersistCode::IO_ERR_DISK_FULL, "IO write error: Can't write file: ", 1},
        {Op::Write, EIO, PersistCode::IO_ERR, "IO write error: Can't write file: ", 1},
        {Op::Fsync, EIO, PersistCode::IO_ERR, "IO write error: Can't flush file: ", 1},
        {Op::Fsync, ENOSPC, PersistCode::IO_ERR_DISK_FULL, "IO write error: Can't flush file: ", 1},
        {Op::Close, EIO, PersistCode::IO_ERR, "IO write error: Can't close file: ", 1},
        {Op::Link, EIO, PersistCode::IO_ERR, "IO write error: Can't link file ", 1},
        {Op::Rename, EIO, PersistCode::IO_ERR, "IO write error: Can't move file ", 1},
        {Op::FsyncDir, EIO, PersistCode::IO_ERR, "IO write error: Can't flush directory: ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Persister::FileOpName(c.op)) + " " + std::strerror(c.err));
        // A failed save may leave a backup behind, so each case starts in an empty directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        game::DataSave first = MakeSave(1), second = MakeSave(2);
        ASSERT_TRUE(Persister::SaveToFile(first, file, SECRET).IsOk());
        // Fails the chosen step with the case's errno and lets the others run, the earlier ones
        // included. A fault in Fsync thus comes after a real open and write.
        Persister::SetFaultHook([&](Op op, const std::string&) { return op == c.op ? c.err : 0; });
        game::PersistError r = Persister::SaveToFile(second, file, SECRET);
        Persister::SetFaultHook({});
        EXPECT_EQ(r.Code, c.code) << r.ToString();
        // Holds for the failed directory flush too: the new state can already be loaded, but the
        // rename may not be on disk yet, so the save does not report success.
        EXPECT_EQ(r.Bytes, 0);
        ASSERT_TRUE(r.Description.has_value());
        EXPECT_EQ(r.Description->rfind(c.message, 0), 0u) << *r.Description;
        // No temporary file survives a failed write.
        for (const std::string& n : ListDir(dir))
            EXPECT_TRUE(n == "game.dat" || n.ends_with(".bak")) << n;
        EXPECT_EQ(LoadedGeneration(file), c.generationAfter);
        // The next save goes through and tidies up.
        game::DataSave third = MakeSave(3);
        ASSERT_TRUE(Persister::SaveToFile(third, file, SECRET).IsOk());
        EXPECT_EQ(ListDir(dir), std::vector<std::string>{"game.dat"});
    }
}

TEST_F(PersistTest, UnreadableSavesAreKeptNumberedNewestThree) {
    game::DataSave foreign = MakeSave(9);
    // The file is sound but written under another secret, so to a save with SECRET it counts as
    // unreadable.
    ASSERT_TRUE(Persister::SaveToFile(foreign, file, "another-device").IsOk());
    std::vector<uint8_t> foreignBytes = ReadBytes(file);
    // The file was just written by the Persister itself. Forgetting it makes the next save look at
    // it as at a file it does not know.
    Persister::ForgetVerifiedFiles();

    game::DataSave mine = MakeSave(1);
    ASSERT_TRUE(Persister::SaveToFile(mine, file, SECRET).IsOk());
    EXPECT_EQ(ReadBytes(file + ".unreadable.1"), foreignBytes);
    EXPECT_TRUE(Logged("Kept the unreadable save as " + file + ".unreadable.1", engine::LogLevel::Warning));
    // The kept copy is byte for byte the old file, so its own secret still opens it.
    EXPECT_EQ(LoadedGeneration(file + ".unreadable.1", "another-device"), 9);

    // Readable files are replaced as usual; the kept one stays as it was.
    game::DataSave later = MakeSave(2);
    ASSERT_TRUE(Persister::SaveToFile(later, file, SECRET).IsOk());
    EXPECT_EQ(ReadBytes(file + ".unreadable.1"), foreignBytes);
    EXPECT_EQ(ListDir(dir), (std::vector<std::string>{"game.dat", "game.dat.unreadable.1"}));

    // A file damaged behind the game's back is noticed even after good saves;
    // each one gets the next number and the first copy is not overwritten.
    // Of five such files the newest three stay.
    std::vector<std::vector<uint8_t>> damaged;
    for (uint8_t b = 1; b <= 4; ++b) {
        // 48 bytes are three whole blocks, so the length alone does not give the damage away. The
        // fill value differs each time and tells the copies apart.
        damaged.emplace_back(48, b);
        WriteBytes(file, damaged.back());
        // Runs from generation 3 to 6, which is why the last check expects 6.
        game::DataSave again = MakeSave(2 + b);
        ASSERT_TRUE(Persister::SaveToFile(again, file, SECRET).IsOk());
        // With b = 1 and 2 the copies grow to numbers 1 to 3. b = 3 adds number 4 and drops 1,
        // then b = 4 adds 5 and drops 2, which leaves 3, 4 and 5.
        EXPECT_EQ(ReadBytes(file + ".unreadable.1").empty(), b >= 3) << "copy 1 goes once four are kept";
    }
    EXPECT_EQ(ListDir(dir), (std::vector<std::string>{"game.dat", "game.dat.unreadable.3", "game.dat.unreadable.4",
                                                      "game.dat.unreadable.5"}));
    // The foreign save took number 1, so damaged[i] became copy i + 2: damaged[1] is 3 and
    // damaged[3] is 5.
    EXPECT_EQ(ReadBytes(file + ".unreadable.3"), damaged[1]);
    EXPECT_EQ(ReadBytes(file + ".unreadable.5"), damaged[3]);
    EXPECT_EQ(LoadedGeneration(file), 6);
}

TEST_F(PersistTest, AFailedSaveOverAnUnreadableFileKeepsItOnceAndAnOldCopyCounts) {
    WriteBytes(file + ".unreadable", std::vector<uint8_t>(32, 5)); // kept by an earlier version
    std::vector<uint8_t> garbage(48, 0xAB);
    WriteBytes(file, garbage);
    // With the rename failing, the garbage stays in place and each of the three attempts finds it
    // again. It must be recognised as already kept, or copies 2 and 3 would appear.
    Persister::SetFaultHook([](Persister::FileOp op, const std::string&) { return op == Persister::FileOp::Rename ? EIO : 0; });
    for (int i = 0; i < 3; ++i) {
        game::DataSave s = MakeSave(1);
        EXPECT_FALSE(Persister::SaveToFile(s, file, SECRET).IsOk());
    }
    Persister::SetFaultHook({});
    EXPECT_EQ(ListDir(dir), (std::vector<std::string>{"game.dat", "game.dat.unreadable", "game.dat.unreadable.1"}));
    // The copy without a number is listed as the oldest, ahead of number 1.
    EXPECT_EQ(Persister::KeptUnreadable(file), (std::vector<std::string>{file + ".unreadable", file + ".unreadable.1"}));
    EXPECT_EQ(ReadBytes(file + ".unreadable.1"), garbage);
}

TEST_F(PersistTest, RecoveryTakesTheNewestReadableLeftover) {
    game::DataSave older = MakeSave(3), newer = MakeSave(4);
    // Both are saved under unrelated names and moved afterwards, which gives full control over
    // which leftovers exist and what each one holds.
    ASSERT_TRUE(Persister::DoSaveToFile(older, (dir / "older").string(), (dir / "older.tmp").string(), SECRET).IsOk());
    ASSERT_TRUE(Persister::DoSaveToFile(newer, (dir / "newer").string(), (dir / "newer.tmp").string(), SECRET).IsOk());
    fs::rename(dir / "older", file + ".~0.1.bak");
    fs::rename(dir / "newer", file + ".~0.2");
    WriteBytes(file + ".~0.3", std::vector<uint8_t>(32, 7));  // an incomplete one, newest of all
    WriteBytes(file + ".unreadable", std::vector<uint8_t>(32, 7));
    auto t = fs::file_time_type::clock::now();
    // The times are set by hand, because files written within moments of each other may carry
    // times too close to order. At 10 seconds old .~0.3 is the newest but does not load, so the
    // choice falls on .~0.2 at 20 seconds, before the backup at 30.
    fs::last_write_time(file + ".~0.1.bak", t - std::chrono::seconds(30));
    fs::last_write_time(file + ".~0.2", t - std::chrono::seconds(20));
    fs::last_write_time(file + ".~0.3", t - std::chrono::seconds(10));

    game::DataSave s;
    std::string from;
    game::PersistError r = Persister::LoadFromBackups(s, file, SECRET, from);
    ASSERT_TRUE(r.IsOk()) << r.ToString();
    EXPECT_EQ(from, file + ".~0.2");
    EXPECT_EQ(s.local->progress.completed, 4u);
    EXPECT_TRUE(Logged("Recovered the save from " + file + ".~0.2", engine::LogLevel::Warning));

    // The next good save removes every leftover and keeps the unreadable copy.
    ASSERT_TRUE(Persister::SaveToFile(s, file, SECRET).IsOk());
    EXPECT_EQ(ListDir(dir), (std::vector<std::string>{"game.dat", "game.dat.unreadable"}));

    fs::remove(file);
    game::DataSave none;
    // Only the .unreadable copy is left now, and that one is no candidate for recovery.
    EXPECT_EQ(Persister::LoadFromBackups(none, file, SECRET, from).Code, PersistCode::NO_FILE);
}

TEST_F(PersistTest, ParsePlaintextIgnoresTrailingZerosAndRejectsJunk) {
    game::DataSave s = MakeSave(5);
    std::vector<uint8_t> plain = Encode(s);
    size_t n = plain.size();
    // 15 zeros are the most that padding to 16-byte blocks can add.
    plain.resize(n + 15, 0);
    game::DataSave back;
    game::PersistError r = Persister::ParsePlaintext(back, plain);
    ASSERT_TRUE(r.IsOk());
    // The count stops at the encoding's end, so the result is n and not n + 15.
    EXPECT_EQ(r.Bytes, static_cast<int64_t>(n));
    game::DataSave junk;
    std::vector<uint8_t> bad = {0x92, 0xc1, 0xff};
    EXPECT_EQ(Persister::ParsePlaintext(junk, bad).Code, PersistCode::DATA_ERR);
}

TEST_F(PersistTest, WithoutHardLinksTheBackupIsACopy) {
    game::DataSave first = MakeSave(1), second = MakeSave(2);
    ASSERT_TRUE(Persister::SaveToFile(first, file, SECRET).IsOk());
    std::vector<uint8_t> before = ReadBytes(file);
    std::vector<uint8_t> backup;
    Persister::SetFaultHook([&](Persister::FileOp op, const std::string& path) {
        // EPERM is how link reports a file system without hard links, and the save goes on with a
        // copy. Another error, such as the EIO among the injected failures, makes it fail.
        if (op == Persister::FileOp::Link) return EPERM;
        // The copy is complete by the time the new file takes the save's name.
        if (op == Persister::FileOp::Rename) backup = ReadBytes(path + ".bak");
        return 0;
    });
    game::PersistError r = Persister::SaveToFile(second, file, SECRET);
    Persister::SetFaultHook({});
    ASSERT_TRUE(r.IsOk()) << r.ToString();
    EXPECT_EQ(backup, before);
    EXPECT_EQ(ListDir(dir), std::vector<std::string>{"game.dat"});
    EXPECT_EQ(LoadedGeneration(file), 2);
}

// What counts as a leftover to recover from: a save that was completely
// written under this file's leftover names, and nothing else.
TEST_F(PersistTest, RecoveryReadsOnlyCompleteLeftoversOfThisSave) {
    struct Case {
        const char* name;
        const char* leftover; // beside game.dat, which is missing
        // GOOD is a whole save under SECRET, TORN the first half of one, OTHER_SECRET a whole save
        // that SECRET cannot open.
        enum { GOOD, TORN, OTHER_SECRET } content;
        bool recovered;
    };
    const Case cases[] = {
        {"a finished temporary file", "game.dat.~0.5", Case::GOOD, true},
        {"a backup alone", "game.dat.~0.5.bak", Case::GOOD, true},
        {"a torn temporary file", "game.dat.~0.5", Case::TORN, false},
        {"a save under another secret", "game.dat.~0.5", Case::OTHER_SECRET, false},
        {"not a leftover name", "game.dat.old", Case::GOOD, false},
        {"another save's leftover", "other.dat.~0.5", Case::GOOD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recovery searches the directory, so a file from the case before could be found in place
        // of this one.
        for (const std::string& f : ListDir(dir)) fs::remove(dir / f);
        const std::string path = (dir / c.leftover).string();
        game::DataSave s = MakeSave(6);
        if (c.content == Case::TORN) {
            // Writes a whole save first and cuts it below, so the torn file starts like a real one
            // and only its end is lacking.
            ASSERT_TRUE(Persister::DoSaveToFile(s, path, path + ".tmp", SECRET).IsOk());
            std::vector<uint8_t> bytes = ReadBytes(path);
            bytes.resize(bytes.size() / 2);
            WriteBytes(path, bytes);
        } else {
            const std::string secret = c.content == Case::GOOD ? SECRET : std::string("another secret");
            ASSERT_TRUE(Persister::DoSaveToFile(s, path, path + ".tmp", secret).IsOk());
        }
        game::DataSave loaded;
        std::string from;
        game::PersistError r = Persister::LoadFromBackups(loaded, file, SECRET, from);
        if (c.recovered) {
            ASSERT_TRUE(r.IsOk()) << r.ToString();
            EXPECT_EQ(from, path);
            EXPECT_EQ(loaded.local->progress.completed, 6u);
        } else {
            // A leftover that does not load is passed over without its own error being handed on:
            // the answer is NO_FILE, as if nothing had been found, and `from` stays empty.
            EXPECT_EQ(r.Code, PersistCode::NO_FILE) << r.ToString();
            EXPECT_EQ(from, "");
        }
    }
}
