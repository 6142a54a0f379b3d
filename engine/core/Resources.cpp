/*
 * Turns resource paths into cached assets and template objects. LoadAsset picks the registered
 * kind for the requested type, tries its extensions in order and hands the bytes to that kind's
 * loader; templates go through ObjectLoader and have their own cache. Failed loads are not cached,
 * so a later request reads the file again.
 */
#include "engine/core/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/FieldCodec.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/PlatformLog.h"

namespace engine {
namespace {
struct Kind {
    std::type_index type;
    std::vector<std::string> extensions;
    Resources::Loader loader;
};
struct Store {
    std::string root = "resources";
    std::vector<Kind> kinds;
    // Keyed by type as well as path, so one path can be loaded as several asset kinds side by
    // side.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
    std::map<std::string, Ref<GameObject>> templates;
};
// Built on first use, because kinds register during static initialisation, possibly before this
// file's own statics are ready.
Store& S() {
    static Store s;
    return s;
}

bool RegisterTextAsset() {
    Resources::RegisterKind(std::type_index(typeid(TextAsset)), {".bytes", ".txt", ".json"},
                            [](const std::string&, std::vector<uint8_t> bytes) {
                                return std::make_shared<TextAsset>(std::move(bytes));
                            });
    return true;
}
[[maybe_unused]] const bool g_textRegistered = RegisterTextAsset();
} // namespace

// Cache keys are relative to the root, so entries from the old root would answer for files of the
// new one if they were kept.
void Resources::SetRoot(const std::string& root) {
    S().root = root;
    ClearCache();
}
const std::string& Resources::Root() { return S().root; }

void Resources::RegisterKind(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    auto& kinds = S().kinds;
    // Registering a type again replaces its earlier entry, leaving at most one kind per type.
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.type == type; }), kinds.end());
    kinds.push_back({type, std::move(extensions), std::move(loader)});
}

std::optional<std::vector<uint8_t>> Resources::ReadBytes(const std::string& relativeFile) {
    if (relativeFile.find("..") != std::string::npos) return std::nullopt; // resource paths stay inside the store
    std::string full = S().root + "/" + relativeFile;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<uint8_t> bytes;
    // A size of zero or below may only mean that the length is unknown, so that case reads in
    // chunks until nothing more comes. With a known size, the second resize trims a short read.
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = SDL_RWread(rw, bytes.data(), 1, bytes.size());
        bytes.resize(got);
    } else {
        uint8_t buf[4096];
        size_t n;
        while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    }
    SDL_RWclose(rw);
    return bytes;
}

bool Resources::Exists(const std::string& relativeFile) {
    if (relativeFile.find("..") != std::string::npos) return false;
    SDL_RWops* rw = SDL_RWFromFile((S().root + "/" + relativeFile).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(S().root) / folder;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<Asset> Resources::LoadAsset(std::type_index type, const std::string& path) {
    auto& s = S();
    auto key = std::make_pair(type, path);
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
    for (const Kind& k : s.kinds) {
        if (k.type != type) continue;
        // Order is priority: for a text asset "Main/Text", ".bytes" is tried before ".txt" and
        // ".json". The first file that can be read decides the result; if its loader fails, the
        // remaining extensions are not tried.
        for (const std::string& ext : k.extensions) {
            auto bytes = ReadBytes(path + ext);
            if (!bytes) continue;
            try {
                auto asset = k.loader(path + ext, std::move(*bytes));
                if (!asset) return nullptr;
                asset->SetResourcePath(path);
                // "Main/Game" is named "Game". Without a slash, rfind returns npos, and adding 1
                // wraps to 0, so the whole path becomes the name.
                asset->SetName(path.substr(path.rfind('/') + 1));
                s.assets[key] = asset;
                return asset;
            } catch (const std::exception& e) {
                PlatformLog::Write(LogLevel::Error, "Resources: " + path + ext + ": " + e.what());
                return nullptr;
            }
        }
    }
    return nullptr;
}

GameObject* Resources::LoadTemplateOrThrow(const std::string& path) {
    auto& s = S();
    // A cached entry whose reference tests false is loaded anew and overwritten below.
    if (auto it = s.templates.find(path); it != s.templates.end() && it->second) return it->second.Get();
    std::string file = path + ".prefab.json";
    auto bytes = ReadBytes(file);
    if (!bytes) return nullptr;
    GameObject* root = ObjectLoader::LoadTemplate(file, *bytes);
    s.templates[path] = Ref<GameObject>(root);
    return root;
}

// Turns a damaged file into a log line and null; a missing file gives null without a log line.
GameObject* Resources::LoadTemplate(const std::string& path) {
    try {
        return LoadTemplateOrThrow(path);
    } catch (const std::exception& e) {
        PlatformLog::Write(LogLevel::Error, std::string("Resources: ") + e.what());
        return nullptr;
    }
}

// Load returns raw asset pointers that this cache keeps alive, so after clearing, only assets also
// held through a shared pointer remain valid.
void Resources::ClearCache() {
    S().assets.clear();
    S().templates.clear();
}

} // namespace engine
