#pragma once
// The resources store: files under the resources root (<build>/resources on
// desktop), addressed by resource path without extension ("Main/Game"). Each
// asset kind has its extension: templates ".prefab.json", text assets
// ".bytes" (or ".txt", ".json"), and those registered by the render and audio
// modules (".png", ".wav", ".ttf", ".material.json"). Loaded assets are
// cached for the run. All reads go through SDL's file layer.
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class GameObject;

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, std::vector<uint8_t> bytes)>;

    static void SetRoot(const std::string& root);
    static const std::string& Root();
    // Registers an asset kind: files ending with one of `extensions` load as `type`.
    static void RegisterKind(std::type_index type, std::vector<std::string> extensions, Loader loader);

    // T is an asset kind, GameObject (a template) or a component type (the
    // component on a template's root). Null when nothing usable is there; a
    // damaged file is logged with its path and the faulty value.
    template <class T> static T* Load(const std::string& path);
    template <class T> static std::shared_ptr<T> LoadShared(const std::string& path);
    // Everything of kind T directly in `folder`, ordered by file name.
    template <class T> static std::vector<T*> LoadAll(const std::string& folder);

    static std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path);
    // A template's root object (in template space). Throws DataError for a
    // damaged file; null when there is no such file.
    static GameObject* LoadTemplateOrThrow(const std::string& path);
    static GameObject* LoadTemplate(const std::string& path);

    // Whole-file reads relative to the root.
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& relativeFile);
    static bool Exists(const std::string& relativeFile);
    // File names (with extension) directly in a folder, sorted.
    static std::vector<std::string> List(const std::string& folder);
    static void ClearCache();
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T> T* Resources::Load(const std::string& path) {
    if constexpr (std::is_base_of_v<Asset, T>) {
        return LoadShared<T>(path).get();
    } else if constexpr (std::is_same_v<T, GameObject>) {
        return LoadTemplate(path);
    } else {
        GameObject* go = LoadTemplate(path);
        if (!go) return nullptr;
        if constexpr (std::is_base_of_v<Transform, T>) return dynamic_cast<T*>(&go->GetTransform());
        else return go->GetComponent<T>();
    }
}

template <class T> std::shared_ptr<T> Resources::LoadShared(const std::string& path) {
    static_assert(std::is_base_of_v<Asset, T>, "LoadShared is for asset kinds");
    return std::dynamic_pointer_cast<T>(LoadAsset(std::type_index(typeid(T)), path));
}

template <class T> std::vector<T*> Resources::LoadAll(const std::string& folder) {
    std::vector<T*> out;
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::string last;
    for (const std::string& file : List(folder)) {
        std::string stem = file;
        for (const char* ext : {".prefab.json", ".material.json", ".scene.json"})
            if (stem.size() > std::strlen(ext) && stem.ends_with(ext)) stem.resize(stem.size() - std::strlen(ext));
        if (auto dot = stem.rfind('.'); dot != std::string::npos && stem == file) stem.resize(dot);
        if (stem == last) continue;
        last = stem;
        if (T* t = Load<T>(prefix + stem)) out.push_back(t);
    }
    return out;
}

} // namespace engine
