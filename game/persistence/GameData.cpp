/*
 * Moves the player's state between the save file and the registered models. A load replaces
 * _lastSave and hands its local part to the models; a save goes the other way, collecting a fresh
 * DataGame from them and joining it with the identity and remote part held in _lastSave. Models
 * must be registered before TryLoadOrCreateNew to receive the state from that call. SaveLocal
 * writes only while the forbid counter is zero and at least one model is registered. The
 * preference markers are a separate record, which SaveLocal itself does not update.
 */
#include "game/persistence/GameData.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/StringFormat.h"
#include "game/core/Error.h"
#include "game/core/Extensions.h"
#include "game/core/Log.h"
#include "game/core/Settings.h"
#include "game/persistence/Persister.h"

namespace game {

std::string GameData::StateFileDir() { return engine::Application::PersistentDataPath(); }

std::string GameData::DefaultDataFile() { return StateFileDir() + "/" + Settings::DATA_FILE; }

GameData::GameData(const std::string& clientVersion) : GameData(DefaultDataFile(), clientVersion) {}

GameData::GameData(const std::string& dataFile, const std::string& clientVersion)
    : _dataFile(dataFile), _aesSecret(Extensions::Reverse(engine::Application::DeviceUniqueIdentifier())),
      _clientVersion(clientVersion),
      _saveFailures("Progress", [](engine::LogLevel level, const std::string& text) {
          // Errors keep their level; a notice of any other level is logged as information.
          if (level == engine::LogLevel::Error) Log::Error(text);
          else Log::Info(text);
      }) {
    _lastSave.reset();
}

void GameData::RegisterPersistentStructure(IPersistent* p) {
    Error::Assert(p != nullptr);
    _persistentStructures.push_back(p);
}

void GameData::RegisterPersistentStructures(const std::vector<IPersistent*>& structures) {
    for (IPersistent* p : structures) RegisterPersistentStructure(p);
}

// With the list empty CanSave is false, so SaveLocal writes nothing until a model is registered
// again.
void GameData::UnregisterPersistentStructures() { _persistentStructures.clear(); }

void GameData::ReplacePersistentStructure(IPersistent* old, IPersistent* replacement) {
    if (!replacement) return;
    auto it = std::find(_persistentStructures.begin(), _persistentStructures.end(), old);
    if (it != _persistentStructures.end()) *it = replacement;
    else _persistentStructures.push_back(replacement);
    // Without this the replacement would keep its own initial values, and the next save would
    // write those over the player's progress.
    replacement->Load(*_lastSave.local);
}

LoadOrCreateResult GameData::TryLoadOrCreateNew() {
    DataSave loaded;
    PersistError err = Persister::LoadFromFile(loaded, _dataFile, _aesSecret);
    LoadOrCreateStatus status = LoadOrCreateStatus::LOAD;
    // NO_SECRET skips the backups, which are read with the same secret.
    if (!err.IsOk() && err.Code != PersistCode::NO_SECRET) {
        // A missing or unreadable save file may have a complete successor or
        // predecessor left by an interrupted save; a new game only when there
        // is truly nothing to read.
        DataSave recovered;
        std::string from;
        PersistError fromBackup = Persister::LoadFromBackups(recovered, _dataFile, _aesSecret, from);
        if (fromBackup.IsOk()) {
            loaded = recovered;
            // A recovered save counts as an ordinary LOAD with an OK result. When the backups fail
            // too, err keeps the failure of the main file, and that is what the caller sees beside
            // NEW.
            err = fromBackup;
        }
    }
    if (!err.IsOk()) {
        loaded.local = CreateInitial();
        // A clone keeps the two states separate objects, so resetting or changing one leaves the
        // other as it was.
        loaded.remote = loaded.local->clone();
        status = LoadOrCreateStatus::NEW;
    }
    Load(loaded);
    return {status, err};
}

void GameData::Load() {
    DataSave loaded;
    if (Persister::LoadFromFile(loaded, _dataFile, _aesSecret).IsOk()) Load(loaded);
}

void GameData::Load(const DataSave& save) {
    Error::Verify(save.local && save.remote, "GameData.Load: a save needs both its local and remote state");
    // Set before the models are called, so one that asks for ExtID or PlayerID during its Load
    // gets the new identity.
    _lastSave = save;
    Log::Debug("GameData.Load: Loaded save with ext.id " + _lastSave.local->extId);
    for (IPersistent* p : _persistentStructures) p->Load(*_lastSave.local);
}

void GameData::FillState(DataGame& new_state) {
    new_state.reset();
    for (IPersistent* p : _persistentStructures) p->Save(new_state);
    // The identity is copied after the models have run, so nothing they write to these two fields
    // reaches the file.
    new_state.extId = _lastSave.local->extId;
    new_state.player.id = _lastSave.local->player.id;
}

PersistError GameData::SaveLocal() {
    if (!CanSave()) return PersistError::Ok(0);
    auto state = std::make_shared<DataGame>();
    FillState(*state);
    DataSave save;
    save.local = state;
    // The remote part is passed on as it was loaded; only the local part is collected anew.
    save.remote = _lastSave.remote;
    PersistError result = Persister::DoSaveToFile(save, _dataFile, Persister::MakeTempPath(_dataFile), _aesSecret);
    if (result.IsOk()) {
        Persister::LogSaved(_dataFile, result);
        _saveFailures.Succeeded(_dataFile);
    } else {
        // Every attempt writes a temporary file of its own name: the same
        // failure is the same code with the same system reason at the end.
        const std::string& d = result.Description ? *result.Description : std::string();
        // The last ": " separates the system's reason from the varying file name. IO_ERR with
        // "open /a/17.tmp: Permission denied" gives the kind "IO_ERR Permission denied", and the
        // same for 18.tmp. Without a separator the whole description is used.
        size_t cut = d.rfind(": ");
        std::string kind = PersistCodeName(result.Code) + std::string(" ") + (cut == std::string::npos ? d : d.substr(cut + 2));
        _saveFailures.Failed(_dataFile, result.ToString(), kind);
    }
    return result;
}

void GameData::ForbidSaves() {
    // Calls nest: after two ForbidSaves, one AllowSaves leaves the counter at 1 and saving still
    // off.
    ++_forbidSaves;
    Log::Debug(engine::Format("ForbidSaves, counter: {0}", _forbidSaves));
}

void GameData::AllowSaves() {
    // An extra call must not take the counter below zero: CanSave tests for exactly 0, so -1 would
    // block saving.
    if (_forbidSaves > 0) --_forbidSaves;
    Log::Debug(engine::Format("AllowSaves, counter: {0}", _forbidSaves));
}

void GameData::ResetForbidSaves() {
    _forbidSaves = 0;
    Log::Debug("All saves allowed");
}

std::shared_ptr<DataGame> GameData::CreateInitial() {
    auto data = std::make_shared<DataGame>();
    data->reset();
    return data;
}

void GameData::RememberSuccessfulSave() {
    // The game saves whenever progress changes: write the store only when a
    // marker differs from what it holds.
    auto set = [](const char* key, const std::string& value) {
        // HasKey tells a missing key from one that holds an empty string, so an empty extId is
        // still stored the first time.
        if (!engine::Prefs::HasKey(key) || engine::Prefs::GetString(key) != value) engine::Prefs::SetString(key, value);
    };
    set(PREF_LAST_SAVE_EXT_ID, _lastSave.local->extId);
    set(PREF_LAST_SAVE_FILE, _dataFile);
    set(PREF_LAST_SAVE_DEVICE_ID, engine::Application::DeviceUniqueIdentifier());
    set(PREF_LAST_SAVE_APP_VERSION, Settings::VERSION);
    // The markers describe the file just written: keep them as durable as it.
    engine::Prefs::Save();
}

std::string GameData::GetLastSuccessfulSaveExtId() { return engine::Prefs::GetString(PREF_LAST_SAVE_EXT_ID, ""); }

void GameData::ResetLastSuccessfulSave() {
    for (const char* key : {PREF_LAST_SAVE_EXT_ID, PREF_LAST_SAVE_FILE, PREF_LAST_SAVE_DEVICE_ID, PREF_LAST_SAVE_APP_VERSION})
        engine::Prefs::DeleteKey(key);
    engine::Prefs::Save();
}

void GameData::ResetProgress(bool preserve_identity) {
    // Both values are copied out first, because the next assignment to _lastSave.local replaces
    // the state they come from.
    std::string extId = _lastSave.local->extId;
    uint32_t playerId = _lastSave.local->player.id;
    _lastSave.local = CreateInitial();
    if (preserve_identity) {
        _lastSave.local->extId = extId;
        _lastSave.local->player.id = playerId;
    } else {
        ResetLastSuccessfulSave();
    }
    _lastSave.remote->reset();
    // Writes _lastSave directly. SaveLocal would collect the old progress from the models again.
    if (Persister::SaveToFile(_lastSave, _dataFile, _aesSecret).IsOk()) Log::Warn("Progress was reset");
    // Runs even when the write failed, so the models still holding the old progress cannot be
    // saved by SaveLocal.
    UnregisterPersistentStructures();
}

GameData::SaveDiagnostics GameData::CollectSaveDiagnostics(const game::PersistError& persist_error) const {
    SaveDiagnostics d;
    d.LastSaveAppVersion = engine::Prefs::GetString(PREF_LAST_SAVE_APP_VERSION, "");
    d.LastSaveFile = engine::Prefs::GetString(PREF_LAST_SAVE_FILE, "");
    d.LastSaveDeviceID = engine::Prefs::GetString(PREF_LAST_SAVE_DEVICE_ID, "");
    // A bare file name has an empty parent path, which IsDirectoryWritable takes as the current
    // directory.
    d.SaveDir = std::filesystem::path(_dataFile).parent_path().string();
    d.SaveFile = _dataFile;
    d.IsDirWritable = IsDirectoryWritable(d.SaveDir);
    d.PersistError = persist_error;
    return d;
}

bool GameData::SaveDiagnostics::IsOk() const {
    // A load failure with no recorded save is not counted here, so a first run with NO_FILE is
    // judged by the directory alone.
    if (!LastSaveFile.empty() && !PersistError.IsOk()) return false;
    return IsDirWritable;
}

std::string GameData::SaveDiagnostics::ToString() const {
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, so the
    // text can still be built.
    bool exists = std::filesystem::exists(SaveFile, ec);
    return "last version: " + LastSaveAppVersion + ", " + "file: " + SaveFile + ", " +
           engine::Format("exists: {0}, ", exists) + engine::Format("dir writable: {0}, ", IsDirWritable) +
           "last file: " + LastSaveFile + ", " + engine::Format("persist.error: {0}, ", PersistError.ToString()) +
           "device ids: " + LastSaveDeviceID + " vs " + engine::Application::DeviceUniqueIdentifier() + ".";
}

bool GameData::IsDirectoryWritable(const std::string& dir, std::string* reason) {
    static std::mutex m;
    static std::mt19937_64 gen{std::random_device{}()};
    uint64_t r;
    {
        // The generator is shared by all callers and changes with each draw, hence the lock.
        std::lock_guard lock(m);
        r = gen();
    }
    std::string path = (dir.empty() ? std::string(".") : dir) + "/" + engine::Format("{0}.tmp", r);
    // O_EXCL makes the call fail if the name is already taken, so an existing file is never opened
    // and then removed below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // errno has to be read before another system call can overwrite it.
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

} // namespace game
