#pragma once
// The preference store: integers, floats and texts by key, kept in a small
// JSON file in the persistent-data directory. Changes are written at the end
// of the frame they were made in (and on Save, pause and quit): to a
// temporary file, fsynced, renamed over the old one, then the directory is
// fsynced. A damaged file is reported, kept aside as "<file>.damaged", and the
// store starts empty.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    // The integer stored under `key`; nothing when the key is missing or holds another kind.
    static std::optional<int> TryGetInt(const std::string& key);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes now if anything changed; false when the write failed. The first
    // failure is logged with its reason, repeats are counted, and the next
    // good write says that writing works again.
    static bool Save();
    // Whether the last write failed.
    static bool IsFailing();
    static bool IsDirty();
    // Reads the store from `file` (replacing what is in memory).
    static void Open(const std::string& file);
    static const std::string& File();

private:
    using Value = std::variant<int, float, std::string>;
    static void Ensure();
    static void Touch();
};

} // namespace engine
