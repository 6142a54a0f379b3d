#pragma once
// The one way the game loads assets and makes objects from templates.
#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace game {

class Assets {
public:
    // The asset itself (shared, not copied).
    template <class T> static T* Load(const std::string& path) {
        T* asset = engine::Resources::Load<T>(path);
        if (!asset) NotFound(path);
        return asset;
    }

    // A shared asset (a picture for an image, say), failing as Load does.
    template <class T> static std::shared_ptr<T> LoadShared(const std::string& path) {
        std::shared_ptr<T> asset = engine::Resources::LoadShared<T>(path);
        if (!asset) NotFound(path);
        return asset;
    }

    // A new scene object copied from the template at `path`.
    template <class T> static T* Create(const std::string& path) {
        T* tpl = engine::Resources::Load<T>(path);
        if (!tpl) throw engine::NullReferenceException("Asset at path \"" + path + "\" not found");
        return Copy(*tpl);
    }

    // A new scene object copied from `obj`.
    template <class T> static T* Create(T* obj) {
        if (!obj || !obj->IsAlive()) throw engine::NullReferenceException("Asset is null, it cant be instantiated");
        return Copy(*obj);
    }

    // Like Create from Load(path); the copy survives scene changes.
    template <class T> static T* CreateImmortal(const std::string& path) {
        T* tpl = Load<T>(path);
        T* copy = Create<T>(tpl);
        engine::SceneManager::DontDestroyOnLoad(&ObjectOf(*copy));
        return copy;
    }

private:
    [[noreturn]] static void NotFound(const std::string& path) {
        throw engine::NullReferenceException("File " + path + " not found");
    }
    template <class T> static T* Copy(const T& tpl) {
        if constexpr (std::is_same_v<T, engine::GameObject>) return engine::Instantiate(tpl);
        else return engine::Instantiate(tpl);
    }
    template <class T> static engine::GameObject& ObjectOf(T& t) {
        if constexpr (std::is_same_v<T, engine::GameObject>) return t;
        else return t.GetGameObject();
    }
};

} // namespace game
