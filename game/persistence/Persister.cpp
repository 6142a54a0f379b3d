/*
 * Writes a save as an encoded, encrypted temporary file that is renamed into place, and reads
 * saves back. DoSaveToFile does the whole write under SaveLock; LoadFromFile and LoadFromBackups
 * both go through Load, which decrypts and hands the bytes to Parse. The file helpers throw
 * through Fail, also for errors injected by the fault hook, and DoSaveToFile and Load turn
 * exceptions into PersistError codes. g_verified links both sides: a successful load or save
 * stamps the file, and the next save skips decrypting an old file whose stamp still matches.
 */
#include "game/persistence/Persister.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Exceptions.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StringFormat.h"
#include "game/autogen/AutogenBundle.h"
#include "game/core/Extensions.h"
#include "game/core/Log.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataReader.h"
#include "game/metagen/MsgPackDataWriter.h"
#include "game/persistence/AES.h"

namespace fs = std::filesystem;

namespace game {

namespace {

std::mutex g_hookMutex;
Persister::FaultHook g_hook;

constexpr const char* CREATE_FAILED = "Can't create file: ";
constexpr const char* OPEN_FAILED = "Can't open file for read: ";
constexpr const char* READ_ERROR = "IO read error: ";

// Identity of a file on disk, to notice it was replaced or changed.
struct FileStamp {
    // A rename over the path changes the inode, while a write in place shows in the size or the
    // modification time.
    dev_t dev;
    ino_t ino;
    off_t size;
    int64_t mtimeNs;
    bool operator==(const FileStamp&) const = default;
};

std::mutex g_verifiedMutex;
// Save files known to hold a state the game can read, as they were then.
std::map<std::string, FileStamp> g_verified;

int Fault(Persister::FileOp op, const std::string& path) {
    // The hook is copied under the lock and called outside it, so a hook may itself call
    // SetFaultHook without deadlocking.
    Persister::FaultHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    return hook ? hook(op, path) : 0;
}

[[noreturn]] void Fail(const std::string& message, int err) { throw engine::IOException::FromErrno(message, err); }

bool Stat(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (!Stat(path, st)) return std::nullopt;
    // Seconds are widened to 64 bits before scaling, then nanoseconds are added: 2 s and 5 ns give
    // 2000000005.
    return FileStamp{st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void MarkVerified(const std::string& path) {
    auto stamp = StampOf(path);
    std::lock_guard lock(g_verifiedMutex);
    if (stamp)
        g_verified[path] = *stamp;
    else
        g_verified.erase(path);
}

bool IsVerified(const std::string& path) {
    auto stamp = StampOf(path);
    std::lock_guard lock(g_verifiedMutex);
    auto it = g_verified.find(path);
    return stamp && it != g_verified.end() && it->second == *stamp;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return Stat(path, st);
}

// A bare name such as "save.dat" has no parent, so "." is returned to give opendir and open a real
// directory.
std::string DirOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    return dir.empty() ? std::string(".") : dir.string();
}

void MakeDirs(const std::string& file) {
    fs::path dir = fs::path(file).parent_path();
    if (dir.empty()) return;
    if (int err = Fault(Persister::FileOp::MakeDir, dir.string())) Fail("Can't create directory: " + dir.string(), err);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Fail("Can't create directory: " + dir.string(), ec.value());
}

// Closes a descriptor once, on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }
    // Closes now; the error of close(2) is reported (deferred write errors show up there).
    int Close() {
        // The number is cleared before close(2) runs, so neither a second Close nor the destructor
        // closes it again, even after an error.
        int fd = _fd;
        _fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int _fd;
};

int OpenFile(const std::string& path, int flags, const std::string& what) {
    if (int err = Fault(Persister::FileOp::Open, path)) Fail(what + path, err);
    int fd;
    // An interrupted open is simply repeated; mode 0600 matters only when the call creates the
    // file, which then is readable by its owner alone.
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) Fail(what + path, errno);
    return fd;
}

// write(2) may take only part of the data: if 4096 of 10000 bytes are accepted, the next round
// offers the remaining 5904 from offset 4096. The hook is asked once per attempt.
void WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        if (int err = Fault(Persister::FileOp::Write, path)) Fail("Can't write file: " + path, err);
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Can't write file: " + path, errno);
        // A write that accepts nothing sets no errno, so it is reported as a full disk instead of
        // looping forever.
        if (n == 0) Fail("Can't write file: " + path, ENOSPC);
        done += static_cast<size_t>(n);
    }
}

// Must succeed before the rename: otherwise a power loss could leave the save's name on contents
// that never reached the disk.
void SyncFd(int fd, const std::string& path) {
    if (int err = Fault(Persister::FileOp::Fsync, path)) Fail("Can't flush file: " + path, err);
    if (::fsync(fd) != 0) Fail("Can't flush file: " + path, errno);
}

void CloseFd(Fd& fd, const std::string& path) {
    // An injected fault still closes the descriptor, so a simulated failure leaks nothing.
    if (int err = Fault(Persister::FileOp::Close, path)) {
        fd.Close();
        Fail("Can't close file: " + path, err);
    }
    if (fd.Close() != 0 && errno != EINTR) Fail("Can't close file: " + path, errno);
}

// A rename changes the directory, not the file, so syncing the file alone does not make the new
// name durable.
void SyncDir(const std::string& dir) {
    if (int err = Fault(Persister::FileOp::FsyncDir, dir)) Fail("Can't flush directory: " + dir, err);
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Can't flush directory: " + dir, errno);
    // Some file systems cannot sync a directory; their renames are as durable as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) Fail("Can't flush directory: " + dir, errno);
}

void RenameFile(const std::string& from, const std::string& to) {
    if (int err = Fault(Persister::FileOp::Rename, from)) Fail("Can't move file " + from + " to " + to, err);
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("Can't move file " + from + " to " + to, errno);
}

// Removes a file when one is there.
void UnlinkIfThere(const std::string& path) {
    if (int err = Fault(Persister::FileOp::Unlink, path)) Fail("Can't delete file: " + path, err);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("Can't delete file: " + path, errno);
}

// Best effort: a failed write already has its own error to report.
void RemoveQuietly(const std::string& path) {
    if (Fault(Persister::FileOp::Unlink, path) == 0) ::unlink(path.c_str());
}

std::vector<uint8_t> ReadFile(int fd, const std::string& path) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        if (int err = Fault(Persister::FileOp::Read, path)) Fail("Can't read file: " + path, err);
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Can't read file: " + path, errno);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

// Gives `to` the contents of `from` as a second name; a copy where the file
// system has no hard links.
void LinkOrCopy(const std::string& from, const std::string& to) {
    // An injected error is judged like a real one: EPERM from the hook leads to the copy, EIO
    // makes the call fail.
    int err = Fault(Persister::FileOp::Link, from);
    if (err == 0 && ::link(from.c_str(), to.c_str()) == 0) return;
    if (err == 0) err = errno;
    // These four say that a link is impossible here, not that the disk is failing: not permitted,
    // not supported, another file system, or too many links already. Anything else, such as an
    // existing target, is an error.
    if (err != EPERM && err != ENOTSUP && err != EXDEV && err != EMLINK) Fail("Can't link file " + from + " to " + to, err);
    Fd in(OpenFile(from, O_RDONLY, OPEN_FAILED));
    std::vector<uint8_t> bytes = ReadFile(in.get(), from);
    Fd out(OpenFile(to, O_WRONLY | O_CREAT | O_TRUNC, CREATE_FAILED));
    try {
        WriteAll(out.get(), bytes, to);
        SyncFd(out.get(), to);
        CloseFd(out, to);
    } catch (...) {
        // A partial copy must not stay, since later code would take it for a backup or a kept
        // save. Closing is harmless if CloseFd has already done it.
        out.Close();
        RemoveQuietly(to);
        throw;
    }
}

// Parses decrypted bytes; Bytes is how far the parser read.
PersistError Parse(DataSave& data, std::span<const uint8_t> plain, bool warn) {
    engine::MemoryStream ms = engine::MemoryStream::ReadOnlyView(plain);
    metagen::MsgPackDataReader reader(ms);
    auto ctx = metagen::MetaSyncContext::NewForRead(&AutogenBundle::createById, &reader);
    metagen::MetaIoError err = metagen::Meta::SyncSafe(ctx, data);
    if (err != metagen::MetaIoError::NONE) {
        if (warn) Log::Warn(READ_ERROR + std::string(metagen::MetaIoErrorName(err)));
        return {PersistCode::DATA_ERR, std::string("MsgPackDataReader read error: ") + metagen::MetaIoErrorName(err)};
    }
    // Decryption can leave padding behind the encoding; 105 bytes of encoding in a 112-byte
    // plaintext give 105.
    return PersistError::Ok(ms.Position());
}

// The load without its closing log line; `warn` off for probes of other files.
PersistError Load(DataSave& data, const std::string& file_path, const std::string& secret, bool warn = true) {
    struct stat st {};
    // Only a missing path is NO_FILE. Other failures, such as denied access, go on to OpenFile,
    // which reports them as IO_ERR, so callers can tell an absent save from an inaccessible one.
    if (::stat(file_path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return {PersistCode::NO_FILE};
    try {
        Fd fd(OpenFile(file_path, O_RDONLY, OPEN_FAILED));
        if (secret.empty()) return {PersistCode::NO_SECRET, "Sekret is empty"};
        std::vector<uint8_t> cipher = ReadFile(fd.get(), file_path);
        fd.Close();
        std::vector<uint8_t> plain = AES::DecryptBytes(cipher, AES::DeriveKey(secret));
        PersistError result = Parse(data, plain, warn);
        // Only a complete parse earns the stamp; a partial one must leave the file suspect so
        // KeepUnreadable still examines it.
        if (result.IsOk()) MarkVerified(file_path);
        return result;
    } catch (const std::exception& e) {
        if (warn) Log::Warn(READ_ERROR + std::string(e.what()));
        return {PersistCode::IO_ERR, std::string(e.what())};
    }
}

// Silent check that a file holds a state readable with `secret`.
bool IsReadable(const std::string& path, const std::string& secret) {
    DataSave probe;
    return Load(probe, path, secret, false).IsOk();
}

// Whether two paths hold the same file (one linked to the other) or the same bytes.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (!Stat(a, sa) || !Stat(b, sb)) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    if (sa.st_size != sb.st_size) return false;
    try {
        Fd fa(OpenFile(a, O_RDONLY, OPEN_FAILED)), fb(OpenFile(b, O_RDONLY, OPEN_FAILED));
        return ReadFile(fa.get(), a) == ReadFile(fb.get(), b);
    } catch (const std::exception&) {
        // When the bytes can't be compared the files count as different, so KeepUnreadable goes on
        // to keep another copy.
        return false;
    }
}

// The copies of unreadable saves with their numbers, oldest first.
std::vector<std::pair<uint64_t, std::string>> UnreadableCopies(const std::string& file_path) {
    std::vector<std::pair<uint64_t, std::string>> found;
    std::string dir = DirOf(file_path);
    std::string base = fs::path(file_path).filename().string() + ".unreadable";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, base.size(), base) != 0) continue;
        std::string rest = name.substr(base.size());
        if (rest.empty()) {
            found.emplace_back(0, (fs::path(dir) / name).string());
            continue;
        }
        // A dot and at most 19 digits: the largest such number, 9999999999999999999, still fits 64
        // unsigned bits, so stoull cannot overflow. Other names are ignored.
        if (rest.size() < 2 || rest[0] != '.' || rest.size() > 20) continue;
        if (!std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        found.emplace_back(std::stoull(rest.substr(1)), (fs::path(dir) / name).string());
    }
    ::closedir(d);
    // Numbers are compared as integers, so copy 10 sorts after copy 9, which an order by name
    // would reverse.
    std::sort(found.begin(), found.end());
    return found;
}

// Before a save replaces a file the game cannot read, that file is kept under
// a new number, so the game never destroys progress it failed to load; of
// the copies, the newest few stay.
void KeepUnreadable(const std::string& file_path, const std::string& secret) {
    if (!Exists(file_path) || IsVerified(file_path) || IsReadable(file_path, secret)) return;
    auto copies = UnreadableCopies(file_path);
    // A save that failed after keeping the copy comes back here with the same file.
    if (!copies.empty() && SameFile(copies.back().second, file_path)) return;
    // Counting goes on from the newest number, not from how many there are: copies 3, 4 and 5 lead
    // to 6, and the trim below then removes 3.
    uint64_t number = copies.empty() ? 1 : copies.back().first + 1;
    std::string keep = Persister::UnreadablePath(file_path, number);
    // If this throws, the save stops before its rename and the unreadable file stays where it is.
    LinkOrCopy(file_path, keep);
    Log::Warn("Kept the unreadable save as " + keep);
    copies.emplace_back(number, keep);
    while (copies.size() > Persister::KEPT_UNREADABLE) {
        RemoveQuietly(copies.front().second);
        copies.erase(copies.begin());
    }
}

// Files an interrupted save leaves: "<name>.~R" and "<name>.~R.bak".
std::vector<std::string> Orphans(const std::string& file_path) {
    std::vector<std::string> found;
    std::string dir = DirOf(file_path);
    std::string prefix = fs::path(file_path).filename().string() + ".~";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // For "save.dat" this matches "save.dat.~0.25" and "save.dat.~0.25.bak", but neither the
        // save itself nor its ".unreadable.N" copies.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            found.push_back((fs::path(dir) / name).string());
    }
    ::closedir(d);
    return found;
}

} // namespace

std::vector<std::string> Persister::KeptUnreadable(const std::string& file_path) {
    std::vector<std::string> paths;
    for (auto& [number, path] : UnreadableCopies(file_path)) paths.push_back(path);
    return paths;
}

PersistError Persister::ParsePlaintext(DataSave& data, std::span<const uint8_t> plain) { return Parse(data, plain, true); }

const char* Persister::FileOpName(FileOp op) {
    switch (op) {
    case FileOp::MakeDir: return "mkdir";
    case FileOp::Open: return "open";
    case FileOp::Write: return "write";
    case FileOp::Fsync: return "fsync";
    case FileOp::Close: return "close";
    case FileOp::Link: return "link";
    case FileOp::Rename: return "rename";
    case FileOp::FsyncDir: return "fsync-dir";
    case FileOp::Unlink: return "unlink";
    case FileOp::Read: return "read";
    }
    return "?";
}

void Persister::SetFaultHook(FaultHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

void Persister::ForgetVerifiedFiles() {
    std::lock_guard lock(g_verifiedMutex);
    g_verified.clear();
}

std::string Persister::MakeTempPath(const std::string& file_path) {
    // The system's generator, not the engine's: a save must not shift the
    // shared sequence that seeded runs replay.
    static std::mutex m;
    static std::mt19937 gen{std::random_device{}()};
    // SaveToFile calls this before SaveLock is taken, so the generator needs a lock of its own.
    std::lock_guard lock(m);
    float r = std::uniform_real_distribution<float>(0.f, 1.f)(gen);
    return file_path + ".~" + engine::ToText(r);
}

PersistError Persister::SaveToFile(DataSave& data, const std::string& file_path, const std::string& secret) {
    // Lying beside the save keeps the rename within one file system and lets Orphans find the file
    // after a crash.
    std::string tmp = MakeTempPath(file_path);
    PersistError result = DoSaveToFile(data, file_path, tmp, secret);
    LogSaved(file_path, result);
    return result;
}

void Persister::LogSaved(const std::string& file_path, const PersistError& result) {
    Log::Info("Saved to file: " + file_path + ", " + result.ToString());
}

PersistError Persister::DoSaveToFile(DataSave& data, const std::string& file_path, const std::string& file_path_tmp,
                                     const std::string& secret) {
    if (secret.empty()) return {PersistCode::NO_SECRET, "secret is empty"};
    std::lock_guard lock(SaveLock);
    bool tmpCreated = false;
    std::string bak = BackupPath(file_path_tmp);
    try {
        MakeDirs(file_path);
        MakeDirs(file_path_tmp);

        engine::MemoryStream encoded;
        {
            metagen::MsgPackDataWriter writer(encoded);
            auto ctx = metagen::MetaSyncContext::NewForWrite(&writer);
            metagen::MetaIoError err = metagen::Meta::SyncSafe(ctx, data);
            if (err != metagen::MetaIoError::NONE)
                return {PersistCode::DATA_ERR, std::string("Data write error: ") + metagen::MetaIoErrorName(err)};
        }

        Fd fd(OpenFile(file_path_tmp, O_WRONLY | O_CREAT | O_TRUNC, CREATE_FAILED));
        tmpCreated = true;
        encoded.SetPosition(0);
        engine::MemoryStream cipher;
        if (AES::Encrypt(encoded, cipher, secret) == 0) {
            fd.Close();
            RemoveQuietly(file_path_tmp);
            return {PersistCode::DATA_ERR, "Data error: empty data"};
        }
        // Relies on Encrypt having read the stream to its end: the position is then the length of
        // the encoding, not of the cipher text.
        PersistError result = PersistError::Ok(encoded.Position());
        WriteAll(fd.get(), cipher.Bytes(), file_path_tmp);
        SyncFd(fd.get(), file_path_tmp);
        CloseFd(fd, file_path_tmp);

        // From here the old file is involved, and only now that the new one is complete on disk; a
        // failure up to the rename leaves the save as it was.
        KeepUnreadable(file_path, secret);
        // link(2) refuses an existing name, so a stale backup has to go first.
        UnlinkIfThere(bak);
        if (Exists(file_path)) LinkOrCopy(file_path, bak);
        RenameFile(file_path_tmp, file_path);
        // The temporary name is gone, and the catch block must now spare the backup. If SyncDir
        // fails, an error is returned although the new file is in place, and the backup remains
        // for LoadFromBackups.
        tmpCreated = false;
        SyncDir(DirOf(file_path));
        MarkVerified(file_path);
        // Removed only after the directory is synced; before that, a crash might still lose the
        // new name.
        UnlinkIfThere(bak);
        // What earlier interrupted saves left is older than the file just written.
        for (const std::string& orphan : Orphans(file_path)) RemoveQuietly(orphan);
        return result;
    } catch (const std::exception& e) {
        // Until the rename the save file is untouched: nothing of this save may stay.
        if (tmpCreated) {
            RemoveQuietly(file_path_tmp);
            RemoveQuietly(bak);
        }
        std::string message = std::string("IO write error: ") + e.what();
        // Only engine exceptions can be tested for a full disk; others, such as std::bad_alloc,
        // become IO_ERR.
        auto* ex = dynamic_cast<const engine::Exception*>(&e);
        bool full = ex && Extensions::IsStorageFullException(*ex);
        return {full ? PersistCode::IO_ERR_DISK_FULL : PersistCode::IO_ERR, message};
    }
}

PersistError Persister::LoadFromFile(DataSave& data, const std::string& file_path, const std::string& secret) {
    PersistError result = Load(data, file_path, secret);
    Log::Info("Loading from file: " + file_path + "(" + result.ToString() + ")");
    return result;
}

PersistError Persister::LoadFromBackups(DataSave& data, const std::string& file_path, const std::string& secret,
                                        std::string& recovered_file) {
    struct Candidate {
        std::string path;
        int64_t mtimeNs;
    };
    std::vector<Candidate> candidates;
    for (const std::string& p : Orphans(file_path))
        if (auto stamp = StampOf(p)) candidates.push_back({p, stamp->mtimeNs});
    // Newest first: the latest state that was completely written.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // A hard-linked backup keeps the old save's time, so a temporary file written later comes
        // before it. Equal times fall back to the path in descending order, which puts ".~0.5.bak"
        // ahead of ".~0.5" and makes the result repeatable.
        return a.mtimeNs != b.mtimeNs ? a.mtimeNs > b.mtimeNs : a.path > b.path;
    });
    for (const Candidate& c : candidates) {
        // A fresh object for each file, so what a failed parse filled in can't mix into the next
        // attempt or the caller's data.
        DataSave attempt;
        PersistError result = Load(attempt, c.path, secret, false);
        if (!result.IsOk()) continue;
        data = attempt;
        // The file is only read, not moved into place; the next successful save sweeps it up as an
        // orphan.
        recovered_file = c.path;
        Log::Warn("Recovered the save from " + c.path);
        return result;
    }
    return {PersistCode::NO_FILE};
}

} // namespace game
