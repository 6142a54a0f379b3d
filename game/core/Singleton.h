#pragma once
// The one live instance of a component type among the loaded scenes. The
// lookup never creates anything; it caches what it finds and marks it to
// survive scene changes. A destroyed instance is looked up again.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        T* found = engine::SceneManager::FindObjectOfType<T>();
        if (!found) return nullptr;
        _instance = engine::Ref<T>(found);
        engine::SceneManager::DontDestroyOnLoad(&found->GetGameObject());
        return found;
    }

private:
    static inline engine::Ref<T> _instance;
};

} // namespace game
