#pragma once
// Scenes: the build list (index -> name, from resources "scenes/build.json"),
// asynchronous loads and unloads, the loaded scenes, the active scene and the
// scene of objects that survive scene changes.
//
// A load reads and builds the scene's objects on the first frame after it was
// asked for (progress 0.9), then activates once allowed: the scene becomes
// loaded and its objects get Awake and OnEnable; the operation is then done.
// Operations complete in the order they were asked for.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    Scene* GetScene() const { return _scene; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    enum class Kind { Load, Unload } _kind = Kind::Load;
    enum class Stage { Queued, Built, Finished } _stage = Stage::Queued;
    std::string _name;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Additive;
    Scene* _scene = nullptr;
    std::vector<GameObject*> _built;
    float _progress = 0.f;
    bool _done = false;
    bool _failed = false;
    bool _allowActivation = true;
};

// co_await op; waits until the operation is done.
WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op);

class SceneManager {
public:
    static void SetBuildList(std::vector<std::string> names);
    // Reads "scenes/build.json" (an array of scene names) from the resources store.
    static bool LoadBuildList();
    static int SceneCountInBuildSettings();
    static std::string SceneNameOfBuildIndex(int index);
    static int BuildIndexOfName(const std::string& name);

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads and activates at once (start-up and tests).
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    // Loaded scenes, not counting the one of surviving objects.
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int index);
    // The scene new objects go to; an empty "Untitled" scene is made when none is loaded.
    static Scene& ActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene& DontDestroyOnLoadScene();
    static void DontDestroyOnLoad(GameObject* go);

    // Every loaded scene's objects, surviving ones included, in scene order.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Advances pending operations; the loop calls it once per frame.
    static void Advance();
    // Unloads everything (end of a test or of the run).
    static void Reset();
    static bool HasPendingOperations();

    static inline Event<Scene*> sceneLoaded;
    static inline Event<Scene*> sceneUnloaded;

private:
    static std::vector<Scene*> AllScenesForSearch();
    static bool Step(AsyncOperation& op);
    static void UnloadNow(Scene* scene);
};

template <class T> T* SceneManager::FindObjectOfType(bool includeInactive) {
    for (Scene* s : AllScenesForSearch())
        for (GameObject* root : s->RootObjects())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                if constexpr (std::is_base_of_v<Component, T>) {
                    if (!includeInactive && !t->IsEnabledSelf()) continue;
                }
                return t;
            }
    return nullptr;
}

template <class T> std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : AllScenesForSearch())
        for (GameObject* root : s->RootObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                if (includeInactive || t->IsEnabledSelf()) out.push_back(t);
    return out;
}

} // namespace engine
