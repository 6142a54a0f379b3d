/*
 * Checks the whole life of a saved game: GameData loads or creates a state, hands it to each
 * registered model, and on saving asks the models to fill in a state that is then written
 * encrypted to the file. Models have to be registered before loading, or they are not given the
 * loaded state. Fields that no model writes are lost on the next save, apart from the identity
 * that GameData carries over itself. The log, the preference store and the persister's fault hook
 * are shared outside the GameData object, so several tests clear or restore them between steps.
 */
#include "game/persistence/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/core/Prefs.h"
#include "game/core/Log.h"
#include "game/core/Settings.h"
#include "game/persistence/AutoIncrementIdFactory.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/game/persistence/PersistTestSupport.h"

using game::GameData;
using game::LoadOrCreateStatus;
using game::PersistCode;
using persist_test::ListDir;
using persist_test::MakeSave;
using persist_test::SECRET;

namespace {

// A model owning the progress counter; it remembers every state it was handed.
class CounterModel final : public game::IPersistent {
public:
    uint32_t completed = 0;
    // Addresses are kept to count the calls to Load. The contents are stored as JSON text in the
    // next list, because a copy in text stays valid whatever happens to the object later.
    std::vector<const game::DataGame*> loadedFrom;
    std::vector<std::string> loadedJson;
    void Load(game::DataGame& data) override {
        completed = data.progress.completed;
        loadedFrom.push_back(&data);
        loadedJson.push_back(game::AutogenJson::ToJson(data).dump());
    }
    // Writes the single field this model owns, which lets tests see what happens to fields that no
    // model fills.
    void Save(game::DataGame& data) override { data.progress.completed = completed; }
};

// A second model, to check the visiting order.
class OrderModel final : public game::IPersistent {
public:
    // Not owned: several models append to one list, which must outlive them all.
    std::vector<std::string>* trace;
    std::string name;
    OrderModel(std::vector<std::string>* t, std::string n) : trace(t), name(std::move(n)) {}
    void Load(game::DataGame&) override { trace->push_back("load " + name); }
    void Save(game::DataGame&) override { trace->push_back("save " + name); }
};

class GameDataTest : public testing_support::EngineTest {
protected:
    std::string File() const { return (DataDir() / "game.dat").string(); }
    // Matches messages at Info level.
    bool DebugLogged(const std::string& text) const { return LoggedContains(text, engine::LogLevel::Info); }
    // The data directory without the preference store.
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> names = ListDir(DataDir());
        // The preference store keeps its file in the same directory and would otherwise show up in
        // the lists of save files.
        std::erase(names, "prefs.json");
        return names;
    }
};

} // namespace

TEST_F(GameDataTest, SecretIsTheReversedDeviceIdAndTheFileSitsInTheDataDirectory) {
    GameData data("0.10.0");
    // The key is derived from the device id alone, so a file written on one device cannot be
    // opened with the key of another. A later test relies on this.
    EXPECT_EQ(data.AesSecret(), SECRET);
    EXPECT_EQ(data.DataFile(), DataDir().string() + "/game.dat");
    EXPECT_EQ(GameData::DefaultDataFile(), data.DataFile());
    // Nothing is registered yet, and without a model there is no progress to gather.
    EXPECT_FALSE(data.CanSave());
}

TEST_F(GameDataTest, FirstRunStartsANewGame) {
    GameData data(File(), "0.10.0");
    CounterModel model;
    // A value the new game does not have, so the later check for 0 proves that Load was called and
    // replaced it.
    model.completed = 99;
    data.RegisterPersistentStructure(&model);
    game::LoadOrCreateResult r = data.TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    // A new game still reports why loading failed. Callers can tell a first run, NO_FILE, from a
    // file that was there but could not be used.
    EXPECT_EQ(r.PersistError.Code, PersistCode::NO_FILE);
    ASSERT_EQ(model.loadedFrom.size(), 1u);
    EXPECT_EQ(model.completed, 0u);
    EXPECT_EQ(model.loadedJson[0], game::AutogenJson::ToJson(*GameData::CreateInitial()).dump());
    const game::DataSave& last = data.LastSave();
    // Local and remote start with equal contents but must be two objects, or changing the local
    // progress would change the remote state too.
    EXPECT_NE(last.local, last.remote);
    EXPECT_EQ(game::AutogenJson::ToJson(*last.local).dump(), game::AutogenJson::ToJson(*last.remote).dump());
    EXPECT_TRUE(DebugLogged("GameData.Load: Loaded save with ext.id "));
    EXPECT_FALSE(data.IsAttachedToServer());
}

TEST_F(GameDataTest, SaveThenLoadInANewRun) {
    std::vector<std::string> trace;
    {
        GameData data(File(), "0.10.0");
        CounterModel model;
        OrderModel a(&trace, "a"), b(&trace, "b");
        data.RegisterPersistentStructures({&a, &model, &b});
        data.TryLoadOrCreateNew();
        model.completed = 12;
        game::PersistError r = data.SaveLocal();
        ASSERT_TRUE(r.IsOk()) << r.ToString();
        EXPECT_GT(r.Bytes, 0);
    }
    // Both loading and saving visit the models in the order of registration. The list is checked
    // after the first GameData is gone, which also shows that destroying it does not save.
    EXPECT_EQ(trace, (std::vector<std::string>{"load a", "load b", "save a", "save b"}));
    GameData data(File(), "0.10.0");
    CounterModel model;
    data.RegisterPersistentStructure(&model);
    game::LoadOrCreateResult r = data.TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::LOAD);
    EXPECT_TRUE(r.PersistError.IsOk());
    EXPECT_EQ(model.completed, 12u);
}

TEST_F(GameDataTest, IdentitySurvivesEverySaveAndTheNameIsNotKept) {
    game::DataSave seeded = MakeSave(4, 2, "ext-777");
    seeded.local->player.name = "Ann";
    ASSERT_TRUE(game::Persister::SaveToFile(seeded, File(), SECRET).IsOk());
    // More than one run is needed, because from the second on the file holds what SaveLocal wrote
    // and no longer the seeded data. Something dropped on saving would show up there.
    for (int run = 0; run < 3; ++run) {
        GameData data(File(), "0.10.0");
        CounterModel model;
        data.RegisterPersistentStructure(&model);
        ASSERT_EQ(data.TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
        EXPECT_EQ(data.ExtID(), "ext-777");
        EXPECT_EQ(data.PlayerID(), 7u);
        EXPECT_TRUE(data.IsAttachedToServer());
        EXPECT_TRUE(data.IsRemoteStateSynced());
        // The seed has 4 completed and each of the three runs adds 1, hence the 7 checked at the
        // end.
        model.completed += 1;
        ASSERT_TRUE(data.SaveLocal().IsOk());
    }
    game::DataSave back;
    ASSERT_TRUE(game::Persister::LoadFromFile(back, File(), SECRET).IsOk());
    EXPECT_EQ(back.local->extId, "ext-777");
    EXPECT_EQ(back.local->player.id, 7u);
    EXPECT_EQ(back.local->player.name, "");
    EXPECT_EQ(back.local->progress.completed, 7u);
    // What no model owns is not carried over from the loaded state.
    EXPECT_TRUE(back.local->inventory.purchased.empty());
    // The remote state is written back as it was loaded.
    EXPECT_EQ(game::AutogenJson::ToJson(*back.remote).dump(), game::AutogenJson::ToJson(*seeded.remote).dump());
}

TEST_F(GameDataTest, ForbidAndAllowCountCalls) {
    GameData data(File(), "0.10.0");
    // Success alone does not mean that a file was written. Bytes tells the two apart, and it is 0
    // when the save was left out.
    EXPECT_TRUE(data.SaveLocal().IsOk());  // nothing registered: a silent no-op
    EXPECT_FALSE(std::filesystem::exists(File()));
    CounterModel model;
    data.RegisterPersistentStructure(&model);
    data.TryLoadOrCreateNew();

    // Forbidding nests: two calls need two matching AllowSaves before saving works again, so
    // independent callers can each hold a ban.
    data.ForbidSaves();
    data.ForbidSaves();
    data.AllowSaves();
    EXPECT_TRUE(DebugLogged("ForbidSaves, counter: 1"));
    EXPECT_TRUE(DebugLogged("ForbidSaves, counter: 2"));
    EXPECT_TRUE(DebugLogged("AllowSaves, counter: 1"));
    EXPECT_FALSE(data.CanSave());
    game::PersistError r = data.SaveLocal();
    EXPECT_TRUE(r.IsOk());
    EXPECT_EQ(r.Bytes, 0);
    EXPECT_FALSE(std::filesystem::exists(File()));

    data.AllowSaves();
    EXPECT_TRUE(data.CanSave());
    // Calls to AllowSaves beyond the bans leave the counter at 0 and do not build up credit. A
    // single ForbidSaves afterwards must block saving again.
    data.AllowSaves();
    data.AllowSaves();
    EXPECT_TRUE(DebugLogged("AllowSaves, counter: 0"));
    EXPECT_TRUE(data.CanSave());
    data.ForbidSaves();
    EXPECT_TRUE(DebugLogged("ForbidSaves, counter: 1"));
    EXPECT_FALSE(data.CanSave());
    // Drops the whole count at once, however many bans are open.
    data.ResetForbidSaves();
    EXPECT_TRUE(DebugLogged("All saves allowed"));
    EXPECT_GT(data.SaveLocal().Bytes, 0);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(GameDataTest, SuccessfulSaveIsRememberedInThePreferences) {
    game::DataSave seeded = MakeSave(1, 1, "ext-9");
    ASSERT_TRUE(game::Persister::SaveToFile(seeded, File(), SECRET).IsOk());
    // The client version differs from the build's version here, so the check below can tell which
    // of the two is recorded.
    GameData data(File(), "client-9");
    CounterModel model;
    data.RegisterPersistentStructure(&model);
    data.TryLoadOrCreateNew();
    // Loading alone records nothing, and saving does not either: the record comes from the
    // separate RememberSuccessfulSave call below.
    EXPECT_EQ(GameData::GetLastSuccessfulSaveExtId(), "");
    ASSERT_TRUE(data.SaveLocal().IsOk());
    data.RememberSuccessfulSave();
    EXPECT_EQ(engine::Prefs::GetString("last_save_ext_id"), "ext-9");
    EXPECT_EQ(engine::Prefs::GetString("last_save_file"), File());
    EXPECT_EQ(engine::Prefs::GetString("last_save_device_id"), "test-device-0001");
    // The build's version, whatever the client version given.
    EXPECT_EQ(engine::Prefs::GetString("last_save_app_version"), game::Settings::VERSION);
    EXPECT_EQ(GameData::GetLastSuccessfulSaveExtId(), "ext-9");
    // Written through at once, not only at the end of the frame.
    EXPECT_FALSE(engine::Prefs::IsDirty());

    GameData::ResetLastSuccessfulSave();
    for (const char* key : {"last_save_ext_id", "last_save_file", "last_save_device_id", "last_save_app_version"})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

TEST_F(GameDataTest, ResetProgressBothWays) {
    // Each round seeds the file again, because the reset of the round before has overwritten it.
    for (bool preserve : {false, true}) {
        SCOPED_TRACE(preserve ? "preserving identity" : "forgetting identity");
        game::DataSave seeded = MakeSave(6, 3, "ext-5");
        ASSERT_TRUE(game::Persister::SaveToFile(seeded, File(), SECRET).IsOk());
        GameData data(File(), "0.10.0");
        CounterModel model;
        data.RegisterPersistentStructure(&model);
        data.TryLoadOrCreateNew();
        // A good save is recorded first, so the last checks can show whether the reset keeps or
        // removes that record.
        ASSERT_TRUE(data.SaveLocal().IsOk());
        data.RememberSuccessfulSave();
        logged.clear();

        data.ResetProgress(preserve);
        EXPECT_TRUE(LoggedContains("Progress was reset", engine::LogLevel::Warning));
        // The reset leaves saving forbidden. The models still hold the old progress, here 50, and
        // a later save would write it over the fresh file.
        EXPECT_FALSE(data.CanSave());
        model.completed = 50;
        EXPECT_EQ(data.SaveLocal().Bytes, 0);  // the fresh file is not overwritten

        game::DataSave back;
        ASSERT_TRUE(game::Persister::LoadFromFile(back, File(), SECRET).IsOk());
        EXPECT_EQ(back.local->progress.completed, 0u);
        EXPECT_EQ(back.local->extId, preserve ? "ext-5" : "");
        // With identity preserved, the external id and the player id stay while the progress is 0.
        // The remote state becomes a new game's in both rounds, so it cannot bring the old
        // progress back.
        EXPECT_EQ(back.local->player.id, preserve ? 7u : 0u);
        EXPECT_EQ(game::AutogenJson::ToJson(*back.remote).dump(), game::AutogenJson::ToJson(*GameData::CreateInitial()).dump());
        EXPECT_EQ(engine::Prefs::HasKey("last_save_ext_id"), preserve);
        EXPECT_EQ(engine::Prefs::HasKey("last_save_app_version"), preserve);
    }
}

TEST_F(GameDataTest, SaveFromAnotherDeviceStartsNewAndIsKept) {
    game::DataSave foreign = MakeSave(8);
    ASSERT_TRUE(game::Persister::SaveToFile(foreign, File(), "secret-of-another-device").IsOk());
    // The raw bytes are kept for comparison, as this device's key cannot decode them.
    std::vector<uint8_t> foreignBytes = persist_test::ReadBytes(File());
    game::Persister::ForgetVerifiedFiles();

    GameData data(File(), "0.10.0");
    CounterModel model;
    data.RegisterPersistentStructure(&model);
    game::LoadOrCreateResult r = data.TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    // Differs from a first run, which gives NO_FILE: here a file exists but this device's key does
    // not open it. The player gets a new game in both cases.
    EXPECT_EQ(r.PersistError.Code, PersistCode::DATA_ERR);
    model.completed = 1;
    // Saving must not overwrite the file it could not read; the bytes are found again under the
    // name checked below.
    ASSERT_TRUE(data.SaveLocal().IsOk());
    // The player's other progress is still on the disk.
    EXPECT_EQ(persist_test::ReadBytes(File() + ".unreadable.1"), foreignBytes);
}

TEST_F(GameDataTest, MissingOrDamagedSaveIsRecoveredFromWhatAnInterruptedSaveLeft) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        game::DataSave older = MakeSave(5);
        ASSERT_TRUE(game::Persister::SaveToFile(older, File(), SECRET).IsOk());
        // Leaves the directory as a save broken off halfway would: the good data sits under a
        // backup name and the real name is free.
        std::filesystem::rename(File(), File() + ".~0.61.bak");
        // In the second round a file of 64 zero bytes takes the real name, so loading has to
        // reject it before it turns to the backup.
        if (damaged) persist_test::WriteBytes(File(), std::vector<uint8_t>(64, 0));
        logged.clear();

        GameData data(File(), "0.10.0");
        CounterModel model;
        data.RegisterPersistentStructure(&model);
        game::LoadOrCreateResult r = data.TryLoadOrCreateNew();
        EXPECT_EQ(r.Status, LoadOrCreateStatus::LOAD);
        // Recovery counts as a normal load without an error; the warning in the log is what
        // reveals it.
        EXPECT_TRUE(r.PersistError.IsOk());
        EXPECT_EQ(model.completed, 5u);
        EXPECT_TRUE(LoggedContains("Recovered the save from " + File() + ".~0.61.bak", engine::LogLevel::Warning));

        ASSERT_TRUE(data.SaveLocal().IsOk());
        // The next good save tidies up: the backup is gone from the listing. A damaged file is set
        // aside and kept, so it adds a second name in that round.
        std::vector<std::string> expected{"game.dat"};
        if (damaged) expected.push_back("game.dat.unreadable.1");
        EXPECT_EQ(SaveFiles(), expected);
        // Clears the directory for the next round. Removing a file that does not exist is not an
        // error for std::filesystem::remove.
        std::filesystem::remove(File() + ".unreadable.1");
        std::filesystem::remove(File());
    }
}

TEST_F(GameDataTest, DiagnosticsText) {
    GameData data(File(), "0.10.0");
    GameData::SaveDiagnostics fresh = data.CollectSaveDiagnostics(game::PersistError(PersistCode::NO_FILE));
    // No save was ever recorded, so a missing file is what a first run should find, and the
    // diagnostics count as fine. The empty values in the text below stand for that missing record.
    EXPECT_TRUE(fresh.IsOk());
    EXPECT_EQ(fresh.ToString(), "last version: , file: " + File() + ", exists: False, dir writable: True, last file: , " +
                                    "persist.error: NO_FILE(), device ids:  vs test-device-0001.");

    CounterModel model;
    data.RegisterPersistentStructure(&model);
    data.TryLoadOrCreateNew();
    ASSERT_TRUE(data.SaveLocal().IsOk());
    data.RememberSuccessfulSave();
    GameData::SaveDiagnostics after = data.CollectSaveDiagnostics(game::PersistError(PersistCode::DATA_ERR, "bad"));
    EXPECT_FALSE(after.IsOk());  // a good save was recorded, yet loading failed
    EXPECT_EQ(after.SaveDir, DataDir().string());
    // The version in this text is the recorded one, which comes from Settings::VERSION and not
    // from the constructor argument. Raising the build's version therefore means changing this
    // expectation.
    EXPECT_EQ(after.ToString(), "last version: 0.10.0, file: " + File() + ", exists: True, dir writable: True, last file: " +
                                    File() + ", persist.error: DATA_ERR(bad), device ids: test-device-0001 vs test-device-0001.");
    // A recorded save followed by a successful load is the normal state of a returning player.
    EXPECT_TRUE(data.CollectSaveDiagnostics(game::PersistError::Ok(10)).IsOk());
}

TEST_F(GameDataTest, DirectoryWritable) {
    EXPECT_TRUE(GameData::IsDirectoryWritable(DataDir().string()));
    // The check tries the directory by writing a file into it, so it must remove that file again.
    EXPECT_TRUE(SaveFiles().empty());  // the probe file is gone
    // A missing directory counts as not writable and is not created on the way.
    EXPECT_FALSE(GameData::IsDirectoryWritable((DataDir() / "no" / "such").string()));
    persist_test::WriteBytes(DataDir() / "plain", {1});
    EXPECT_FALSE(GameData::IsDirectoryWritable((DataDir() / "plain").string()));
}

TEST_F(GameDataTest, RegisteringNothingFails) {
    GameData data(File(), "0.10.0");
    // A null model is refused at registration, where the mistake is made, and not later while
    // loading or saving.
    EXPECT_THROW(data.RegisterPersistentStructure(nullptr), engine::Exception);
    CounterModel model;
    data.RegisterPersistentStructure(&model);
    // Registering is enough to allow saving, even before anything was loaded, and unregistering
    // takes the permission away.
    EXPECT_TRUE(data.CanSave());
    data.UnregisterPersistentStructures();
    EXPECT_FALSE(data.CanSave());
}

TEST(AutoIncrementIdFactory, CountsFromOneAndRecognisesIdsInUse) {
    game::AutoIncrementIdFactory ids;
    // PeekId gives the last number handed out, 0 before the first.
    EXPECT_EQ(ids.PeekId(), 0u);
    EXPECT_EQ(ids.NextId(), 1u);
    ids.Recognize(10);
    // Recognising a lower id does not move the counter back: after 10 and then 4 the next id is
    // 11, so ids already in use are not given out twice.
    ids.Recognize(4);
    EXPECT_EQ(ids.NextId(), 11u);
    ids.Reset();
    EXPECT_EQ(ids.NextId(), 1u);
}

// A save that keeps failing (a full disk, a directory made read-only) is one
// error line, not one per save; the next good save says so; the preference
// store behaves the same.
TEST_F(GameDataTest, AFailingSaveIsSaidOnceAndItsRecoveryOnce) {
    GameData data(File(), "0.10.0");
    CounterModel model;
    data.RegisterPersistentStructure(&model);
    data.TryLoadOrCreateNew();
    // Counts at one level, so an error is not mixed up with an info line of similar text.
    auto count = [&](engine::LogLevel level, const std::string& text) {
        return std::count_if(logged.begin(), logged.end(),
                             [&](auto& l) { return l.first == level && l.second.find(text) != std::string::npos; });
    };
    logged.clear();
    int fault = EACCES;
    // The hook returns an errno value to make an operation fail, or 0 to let it go on, and it acts
    // on opening files. It refers to the local variable fault, so a later assignment changes the
    // failure without a new hook. It has to be removed before this function ends.
    game::Persister::SetFaultHook([&](game::Persister::FileOp op, const std::string&) {
        return op == game::Persister::FileOp::Open ? fault : 0;
    });
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(data.SaveLocal().IsOk());
    EXPECT_TRUE(data.IsSaveFailing());
    EXPECT_EQ(count(engine::LogLevel::Error, "Progress could not be written to " + File() + ": IO_ERR(IO write error: "), 1);
    EXPECT_EQ(count(engine::LogLevel::Error, "Permission denied"), 1);
    fault = ENOSPC; // another failure is said again
    EXPECT_FALSE(data.SaveLocal().IsOk());
    EXPECT_EQ(count(engine::LogLevel::Error, "Progress could not be written to "), 2);
    // Five failures with the first error and one with the second make six in a row. Two of them
    // were logged, once per kind of error, which leaves four unlogged.
    EXPECT_EQ(data.SaveFailures().FailuresInARow(), 6u);
    EXPECT_EQ(data.SaveFailures().Unlogged(), 4u);
    // An empty function removes the hook, so the next save reaches the disk.
    game::Persister::SetFaultHook({});
    model.completed = 3;
    ASSERT_TRUE(data.SaveLocal().IsOk());
    EXPECT_FALSE(data.IsSaveFailing());
    EXPECT_EQ(count(engine::LogLevel::Info, "Progress written to " + File() + " again after 6 failed attempts"), 1);
    ASSERT_TRUE(data.SaveLocal().IsOk());
    // Still one line after a second good save: the recovery is announced at the change from
    // failing to working.
    EXPECT_EQ(count(engine::LogLevel::Info, "again after"), 1);

    // The preference store, in a directory that is a plain file.
    persist_test::WriteBytes((DataDir() / "blocked").string(), std::vector<uint8_t>(4, 1));
    // Points the store at a path below a plain file, which cannot be opened, so this part fails
    // without the persister's hook.
    engine::Prefs::Open((DataDir() / "blocked" / "prefs.json").string());
    logged.clear();
    for (int i = 0; i < 5; ++i) {
        // A different value each round gives the store something new to write.
        engine::Prefs::SetInt("sound_status", i);
        EXPECT_FALSE(engine::Prefs::Save());
    }
    EXPECT_TRUE(engine::Prefs::IsFailing());
    EXPECT_EQ(count(engine::LogLevel::Error, "Preferences could not be written to "), 1);
    // Replaces the plain file with a real directory, after which the same path can be written and
    // the store reports its recovery once.
    std::filesystem::remove(DataDir() / "blocked");
    std::filesystem::create_directories(DataDir() / "blocked");
    engine::Prefs::SetInt("sound_status", 1);
    EXPECT_TRUE(engine::Prefs::Save());
    EXPECT_EQ(count(engine::LogLevel::Info, "Preferences written to "), 1);
}
