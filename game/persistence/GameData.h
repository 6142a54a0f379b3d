#pragma once
// Owner of the player's saved state for the whole run: where the save file
// is, which secret encrypts it, the start-up load (or a new state), handing
// the state to the registered models and collecting it again on every save,
// and the markers of the last good save in the preference store.
//
// The secret is the device's identifier reversed; it lives only in memory,
// so a save file can be read only on the device that wrote it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FailureNotice.h"
#include "game/autogen/DataGame.h"
#include "game/autogen/DataSave.h"
#include "game/persistence/IPersistent.h"
#include "game/persistence/LoadOrCreateResult.h"
#include "game/persistence/PersistError.h"

namespace game {

class GameData {
public:
    struct SaveDiagnostics {
        std::string LastSaveFile;
        std::string LastSaveDeviceID;
        std::string LastSaveAppVersion;
        std::string SaveDir;
        std::string SaveFile;
        bool IsDirWritable = false;
        game::PersistError PersistError;

        // False when a good save was recorded but loading failed; otherwise
        // whether the save directory is writable.
        bool IsOk() const;
        std::string ToString() const;
    };

    static constexpr const char* StateFileExt = ".dat";
    static constexpr const char* PREF_LAST_SAVE_EXT_ID = "last_save_ext_id";
    static constexpr const char* PREF_LAST_SAVE_FILE = "last_save_file";
    static constexpr const char* PREF_LAST_SAVE_DEVICE_ID = "last_save_device_id";
    static constexpr const char* PREF_LAST_SAVE_APP_VERSION = "last_save_app_version";

    // The application's persistent-data directory.
    static std::string StateFileDir();
    // StateFileDir and the build's save file name.
    static std::string DefaultDataFile();

    explicit GameData(const std::string& clientVersion);
    GameData(const std::string& dataFile, const std::string& clientVersion);

    const std::string& DataFile() const { return _dataFile; }
    const std::string& ClientVersion() const { return _clientVersion; }
    const std::string& AesSecret() const { return _aesSecret; }
    std::string ExtID() const { return _lastSave.local->extId; }
    uint32_t PlayerID() const { return _lastSave.local->player.id; }
    const DataSave& LastSave() const { return _lastSave; }

    // The objects are not owned; they must outlive their registration.
    void RegisterPersistentStructure(IPersistent* p);
    void RegisterPersistentStructures(const std::vector<IPersistent*>& structures);
    void UnregisterPersistentStructures();
    // Puts `replacement` where `old` was registered (at the end when `old`
    // was not) and hands it the loaded state.
    void ReplacePersistentStructure(IPersistent* old, IPersistent* replacement);

    // Start-up: the save file, else what an interrupted save left beside it,
    // else a new state. The registered objects receive the result.
    LoadOrCreateResult TryLoadOrCreateNew();
    // Loads the file and hands it over; on failure nothing changes.
    void Load();
    // Hands a state over to every registered object, in order.
    void Load(const DataSave& save);
    // Collects the registered objects' state into `new_state` (reset first),
    // with the identity of the loaded state.
    void FillState(DataGame& new_state);
    // Saves now. When saving is not possible (forbidden, nothing registered)
    // nothing is written and the result is OK with 0 bytes. The first failure
    // is one error line naming the file and the reason; the same failure again
    // is counted, not logged; the next good save says saving works again.
    PersistError SaveLocal();
    // Whether the last save that was attempted failed.
    bool IsSaveFailing() const { return _saveFailures.IsFailing(); }
    const engine::FailureNotice& SaveFailures() const { return _saveFailures; }

    bool CanSave() const { return _forbidSaves == 0 && !_persistentStructures.empty(); }
    void ForbidSaves();
    void AllowSaves();
    void ResetForbidSaves();

    bool IsAttachedToServer() const { return !_lastSave.local->extId.empty(); }
    bool IsRemoteStateSynced() const { return !_lastSave.remote->extId.empty(); }

    static std::shared_ptr<DataGame> CreateInitial();
    // The game accepts every save it can parse.
    static bool ValidateSave(const DataSave&) { return true; }

    void RememberSuccessfulSave();
    static std::string GetLastSuccessfulSaveExtId();
    static void ResetLastSuccessfulSave();

    // Starts over: a fresh state is written and saving stays off until the
    // game restarts, so the models in memory cannot overwrite it.
    void ResetProgress(bool preserve_identity);

    SaveDiagnostics CollectSaveDiagnostics(const game::PersistError& persist_error) const;
    // Whether a file can be created in `dir` (it is removed at once); when
    // not, `reason` (if given) receives why, in the system's words.
    static bool IsDirectoryWritable(const std::string& dir, std::string* reason = nullptr);

private:
    std::string _dataFile;
    std::string _aesSecret;
    std::string _clientVersion;
    int32_t _forbidSaves = 0;
    DataSave _lastSave;
    std::vector<IPersistent*> _persistentStructures;
    engine::FailureNotice _saveFailures;
};

} // namespace game
