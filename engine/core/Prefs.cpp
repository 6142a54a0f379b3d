/*
 * Keeps typed preference values in one process-wide map and mirrors that map to a JSON file.
 * Getters and setters pass through Ensure first, which loads the file on first use. Setters touch
 * memory only and raise the dirty flag; Save later turns the whole map into text and swaps it in
 * for the old file. The flag falls only on Open or after a good write, so a failed save is tried
 * again by the next one.
 */
#include "engine/core/Prefs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FailureNotice.h"
#include "engine/core/PlatformLog.h"

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    std::string file;
    std::map<std::string, Value> values;
    bool opened = false;
    bool dirty = false;
};
Store& S() {
    static Store s;
    return s;
}

// A store that cannot be written would otherwise say so at the end of every
// frame that changed a switch.
FailureNotice& Notice() {
    static FailureNotice n("Preferences");
    return n;
}

// One write call may accept only part of the data, so the loop resumes at the first unwritten
// byte: of 100 bytes with 60 taken, the next call passes offset 60 and length 40. An interrupted
// call is repeated; a result of zero counts as failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

// Unsaved changes of the previous store are dropped, so a caller that wants them must Save first.
void Prefs::Open(const std::string& file) {
    Store& s = S();
    s.file = file;
    s.values.clear();
    // Set before the file is read, so a missing or damaged file still counts as opened and Ensure
    // does not load it again.
    s.opened = true;
    s.dirty = false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        auto j = nlohmann::json::parse(buf.str());
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& v = it.value();
            if (!v.is_object() || !v.contains("t") || !v.contains("v")) throw std::runtime_error("bad entry " + it.key());
            std::string t = v["t"].get<std::string>();
            // The tag keeps the kind that a bare JSON number would leave open: {"t":"f","v":2}
            // comes back as a float, which GetFloat finds and GetInt does not.
            if (t == "i") s.values[it.key()] = v["v"].get<int>();
            else if (t == "f") s.values[it.key()] = v["v"].get<float>();
            else if (t == "s") s.values[it.key()] = v["v"].get<std::string>();
            else throw std::runtime_error("bad entry type " + t);
        }
    } catch (const std::exception& e) {
        // Entries read before the faulty one go too, so the store is never half loaded. The dirty
        // flag stays down, and no new file is written until a value changes.
        s.values.clear();
        std::string aside = file + ".damaged";
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        PlatformLog::Write(LogLevel::Error, "Preferences file " + file + " is damaged (" + e.what() +
                                                "); kept aside as " + aside + ", starting with empty preferences");
    }
}

void Prefs::Ensure() {
    if (!S().opened) Open(Application::PersistentDataPath() + "/prefs.json");
}

const std::string& Prefs::File() {
    Ensure();
    return S().file;
}

void Prefs::Touch() { S().dirty = true; }

int Prefs::GetInt(const std::string& key, int d) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    // Kinds are not converted: after SetFloat("k", 2), GetInt("k", 7) returns 7.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return d;
}

std::optional<int> Prefs::TryGetInt(const std::string& key) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::nullopt;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

float Prefs::GetFloat(const std::string& key, float d) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return d;
}

std::string Prefs::GetString(const std::string& key, const std::string& d) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return d;
}

void Prefs::SetInt(const std::string& key, int value) {
    Ensure();
    // Assignment replaces the kind along with the value, so a key that held text becomes an
    // integer. The store turns dirty even if the value is the same as before.
    S().values[key] = value;
    Touch();
}
void Prefs::SetFloat(const std::string& key, float value) {
    Ensure();
    S().values[key] = value;
    Touch();
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Ensure();
    S().values[key] = value;
    Touch();
}
bool Prefs::HasKey(const std::string& key) {
    Ensure();
    return S().values.count(key) > 0;
}
void Prefs::DeleteKey(const std::string& key) {
    Ensure();
    // Deleting a missing key leaves the flag alone and so causes no write.
    if (S().values.erase(key)) Touch();
}
void Prefs::DeleteAll() {
    Ensure();
    S().values.clear();
    Touch();
}
bool Prefs::IsDirty() { return S().dirty; }

bool Prefs::Save() {
    Store& s = S();
    if (!s.opened || !s.dirty) return true;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"t", "f"}, {"v", *f}};
        else j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    std::string data = j.dump(1);
    std::filesystem::path path(s.file);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string tmp = s.file + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    // Taken at once, because close and unlink can overwrite errno before the failure is reported.
    int err = errno;
    if (fd >= 0) ::close(fd);
    if (ok) {
        ok = ::rename(tmp.c_str(), s.file.c_str()) == 0;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        Notice().Failed(s.file, std::strerror(err));
        return false;
    }
    // The rename lives in the directory, which needs its own fsync to survive a power loss. A bare
    // file name has an empty parent path, hence ".". Failing to open the directory does not fail
    // the save, as the new file is already in place.
    int dfd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    s.dirty = false;
    Notice().Succeeded(s.file);
    return true;
}

bool Prefs::IsFailing() { return Notice().IsFailing(); }

} // namespace engine
