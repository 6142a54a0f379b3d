#pragma once
// The save file: a DataSave encoded with the sync framework into MessagePack,
// encrypted with AES, written beside the save file and swapped in.
//
// A save never leaves a moment without a readable save file: the new state is
// written to "<file>.~R" (R random) and fsynced; the old file gets a second
// name "<file>.~R.bak" (a hard link); the temporary file is renamed over the
// save file (atomic); the directory is fsynced; the backup is removed. A
// failed write removes the temporary file. A save file that the game cannot
// read (wrong secret, damage, I/O error) is kept aside before it is first
// overwritten, as "<file>.unreadable.N" with N one more than the newest copy
// so far; the newest KEPT_UNREADABLE copies stay, older ones are removed.
//
// Loading reads only the save file; LoadFromBackups looks at what an
// interrupted save may have left. Nothing here throws to its callers: every
// outcome is a PersistError.
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "game/autogen/DataSave.h"
#include "game/persistence/PersistError.h"

namespace game {

class Persister {
public:
    // Serialises saves: encoding, writing and the replacement of the file.
    static inline std::mutex SaveLock;

    static PersistError SaveToFile(DataSave& data, const std::string& file_path, const std::string& secret);
    // The writing steps, with a given temporary path.
    static PersistError DoSaveToFile(DataSave& data, const std::string& file_path, const std::string& file_path_tmp,
                                     const std::string& secret);
    // Fills `data` from the file; on failure `data` may be partly filled.
    static PersistError LoadFromFile(DataSave& data, const std::string& file_path, const std::string& secret);

    // Parses decrypted bytes (trailing zero padding is left unread); Bytes is
    // the length of the encoding parsed.
    static PersistError ParsePlaintext(DataSave& data, std::span<const uint8_t> plain);

    // Loads the newest readable file an interrupted save left beside
    // `file_path` (a backup or a complete temporary file). OK with
    // `recovered_file` set, or NO_FILE when there is nothing readable.
    static PersistError LoadFromBackups(DataSave& data, const std::string& file_path, const std::string& secret,
                                        std::string& recovered_file);

    // The info line of a save's outcome ("Saved to file: <path>, <result>").
    static void LogSaved(const std::string& file_path, const PersistError& result);

    // "<file>.~" and a random value in [0, 1] in the default float form.
    static std::string MakeTempPath(const std::string& file_path);
    static std::string BackupPath(const std::string& file_path_tmp) { return file_path_tmp + ".bak"; }
    static std::string UnreadablePath(const std::string& file_path, uint64_t number) {
        return file_path + ".unreadable." + std::to_string(number);
    }
    static constexpr size_t KEPT_UNREADABLE = 3;
    // The copies of unreadable saves beside `file_path`, oldest first (a copy
    // named "<file>.unreadable" by earlier versions counts as the oldest).
    static std::vector<std::string> KeptUnreadable(const std::string& file_path);

    // The file-system calls a save makes, in the order of a save.
    enum class FileOp { MakeDir, Open, Write, Fsync, Close, Link, Rename, FsyncDir, Unlink, Read };
    static const char* FileOpName(FileOp op);
    // Consulted before each of those calls: return 0 to go on, or an errno
    // value that the call then fails with. Tests use it to inject failures
    // and to stop a process at an exact step. Empty: no faults.
    using FaultHook = std::function<int(FileOp op, const std::string& path)>;
    static void SetFaultHook(FaultHook hook);

    // Forgets which save files are known to be readable (tests).
    static void ForgetVerifiedFiles();
};

} // namespace game
