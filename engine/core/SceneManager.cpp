/*
 * Keeps the loaded scenes and a queue of load and unload operations in one shared state. An
 * asynchronous request only queues an operation; Advance steps the queue in order, building a
 * scene's objects in one step and activating them in a later one. In single mode the old scenes
 * are removed at activation. The active pointer refers into the scene list, so unloading that
 * scene must move or clear it. Objects that survive scene changes sit in a separate scene outside
 * that list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct State {
    std::vector<std::string> buildList;
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, in load order
    std::unique_ptr<Scene> ddol;
    // Non-owning pointer into scenes, never to ddol; null makes ActiveScene pick or create one.
    Scene* active = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    int nextHandle = 1;
};
State& St() {
    static State s;
    return s;
}
} // namespace

WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    // The captured shared pointer keeps the operation alive while a routine waits. A null one
    // counts as done, though the wait still lasts until the next frame.
    return WaitUntil([op] { return !op || op->IsDone(); });
}

void SceneManager::SetBuildList(std::vector<std::string> names) { St().buildList = std::move(names); }

bool SceneManager::LoadBuildList() {
    auto bytes = Resources::ReadBytes("scenes/build.json");
    if (!bytes) return false;
    try {
        auto j = nlohmann::json::parse(bytes->begin(), bytes->end());
        // Parsing and conversion finish before the assignment, so a malformed file leaves the
        // previous list in place.
        St().buildList = j.get<std::vector<std::string>>();
        return true;
    } catch (const std::exception& e) {
        PlatformLog::Write(LogLevel::Error, std::string("scenes/build.json: ") + e.what());
        return false;
    }
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(St().buildList.size()); }

std::string SceneManager::SceneNameOfBuildIndex(int index) {
    auto& b = St().buildList;
    return index >= 0 && index < static_cast<int>(b.size()) ? b[static_cast<size_t>(index)] : std::string();
}

int SceneManager::BuildIndexOfName(const std::string& name) {
    auto& b = St().buildList;
    auto it = std::find(b.begin(), b.end(), name);
    // With duplicate names the first position wins.
    return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_name = name;
    // A name outside the build list is still queued, with index -1; a missing file fails the
    // operation only when it is stepped.
    op->_buildIndex = BuildIndexOfName(name);
    op->_mode = mode;
    St().ops.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = SceneNameOfBuildIndex(buildIndex);
    if (name.empty()) {
        PlatformLog::Write(LogLevel::Error, "Scene with build index " + std::to_string(buildIndex) +
                                                " is not in the build list");
        auto op = std::make_shared<AsyncOperation>();
        // This operation is returned already failed and is never queued, so completed is not
        // raised for it.
        op->_done = op->_failed = true;
        op->_progress = 1.f;
        return op;
    }
    return LoadSceneAsync(name, mode);
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // With one earlier load queued, the first advance builds that one, the second activates it and
    // builds this one, and the third activates this one.
    auto op = LoadSceneAsync(name, mode);
    // Finish every earlier operation first, keeping the order.
    // Earlier operations finish first; one held back by its activation switch stops this.
    for (int i = 0; i < 64 && !op->IsDone(); ++i) Advance();
    // Null when the load failed or is still held back.
    return op->GetScene();
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_scene = scene;
    if (!scene) {
        op->_done = op->_failed = true;
        op->_progress = 1.f;
        PlatformLog::Write(LogLevel::Error, "Unload: the scene is not loaded");
        return op;
    }
    op->_name = scene->Name();
    St().ops.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

int SceneManager::SceneCount() { return static_cast<int>(St().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& s = St().scenes;
    return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<size_t>(index)].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : St().scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) {
    for (auto& s : St().scenes)
        if (s->BuildIndex() == index) return s.get();
    return nullptr;
}

// Falls back to the earliest loaded scene and creates one only when the list is empty, so callers
// get a usable reference even before a load.
Scene& SceneManager::ActiveScene() {
    State& st = St();
    if (st.active) return *st.active;
    if (!st.scenes.empty()) return *(st.active = st.scenes.front().get());
    auto scene = std::make_unique<Scene>("Untitled", -1, st.nextHandle++);
    scene->_loaded = true;
    st.active = scene.get();
    st.scenes.push_back(std::move(scene));
    return *st.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // Accepting the surviving scene would break the rule that active points into the scene list.
    if (!scene || !scene->IsLoaded() || scene == St().ddol.get()) return false;
    St().active = scene;
    return true;
}

Scene& SceneManager::DontDestroyOnLoadScene() {
    State& st = St();
    if (!st.ddol) {
        st.ddol = std::make_unique<Scene>("DontDestroyOnLoad", -1, st.nextHandle++);
        st.ddol->_loaded = true;
    }
    return *st.ddol;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole hierarchy moves with its root, so marking a child also keeps its parents and
    // siblings.
    GameObject& root = go->GetTransform().Root().GetGameObject();
    if (root.IsTemplate()) return;
    MoveToScene(root, DontDestroyOnLoadScene());
}

std::vector<Scene*> SceneManager::AllScenesForSearch() {
    std::vector<Scene*> out;
    for (auto& s : St().scenes) out.push_back(s.get());
    if (St().ddol) out.push_back(St().ddol.get());
    return out;
}

void SceneManager::UnloadNow(Scene* scene) {
    State& st = St();
    auto it = std::find_if(st.scenes.begin(), st.scenes.end(), [&](auto& p) { return p.get() == scene; });
    if (it == st.scenes.end()) return;
    // Copied because destroying a root can remove it from the scene's own list during the loop.
    std::vector<GameObject*> roots = scene->RootObjects();
    for (GameObject* r : roots) World::DestroyImmediate(r);
    scene->_loaded = false;
    // Keeps the scene alive until the listeners have run; the pointer they receive is dead once
    // this function returns.
    std::unique_ptr<Scene> owned = std::move(*it);
    st.scenes.erase(it);
    if (st.active == scene) st.active = st.scenes.empty() ? nullptr : st.scenes.front().get();
    sceneUnloaded.Invoke(scene);
}

// One step of an operation; true when it finished (or failed) in this step.
bool SceneManager::Step(AsyncOperation& op) {
    State& st = St();
    // The result is stored before completed is raised, so handlers see a finished operation.
    auto finish = [&](bool failed) {
        op._stage = AsyncOperation::Stage::Finished;
        op._done = true;
        op._failed = failed;
        op._progress = 1.f;
        op.completed.Invoke(op);
        return true;
    };
    if (op._kind == AsyncOperation::Kind::Unload) {
        // Only addresses are compared, because an earlier operation may already have freed the
        // scene. If two unloads of one scene are queued, the second fails here.
        bool loaded = std::any_of(st.scenes.begin(), st.scenes.end(), [&](auto& p) { return p.get() == op._scene; });
        if (!loaded) return finish(true);
        UnloadNow(op._scene);
        return finish(false);
    }
    if (op._stage == AsyncOperation::Stage::Queued) {
        // The old scenes are still loaded at this stage, so a failed read or build leaves them in
        // place even in single mode.
        std::string file = "scenes/" + op._name + ".scene.json";
        auto bytes = Resources::ReadBytes(file);
        if (!bytes) {
            PlatformLog::Write(LogLevel::Error, "Scene '" + op._name + "' couldn't be loaded: no file " + file);
            return finish(true);
        }
        try {
            op._built = ObjectLoader::LoadSceneObjects(file, *bytes);
        } catch (const std::exception& e) {
            PlatformLog::Write(LogLevel::Error, "Scene '" + op._name + "' couldn't be loaded: " + e.what());
            return finish(true);
        }
        op._stage = AsyncOperation::Stage::Built;
        op._progress = 0.9f;
        return false;
    }
    if (op._stage == AsyncOperation::Stage::Built && op._allowActivation) {
        if (op._mode == LoadSceneMode::Single) {
            // UnloadNow erases from st.scenes, so the loop needs its own list.
            std::vector<Scene*> old;
            for (auto& s : st.scenes) old.push_back(s.get());
            for (Scene* s : old) UnloadNow(s);
        }
        auto scene = std::make_unique<Scene>(op._name, op._buildIndex, st.nextHandle++);
        Scene* raw = scene.get();
        raw->_loaded = true;
        // The default scene made for objects created before any load gives way.
        if (st.active && st.active->Name() == "Untitled" && st.active->BuildIndex() < 0 && st.active->RootCount() == 0) {
            Scene* untitled = st.active;
            st.active = nullptr;
            UnloadNow(untitled);
        }
        st.scenes.push_back(std::move(scene));
        // Unloading the last old scene leaves active null, so a single load takes over here, while
        // an additive one keeps the current active scene.
        if (!st.active) st.active = raw;
        op._scene = raw;
        // Every root first joins the scene inactive-free, then wakes in order.
        std::vector<bool> actives;
        for (GameObject* r : op._built) {
            // The flag must be read before the root is switched off. With roots A active and B
            // inactive, both are switched off and moved, then only A is switched on again, so A
            // wakes with B already in the scene.
            actives.push_back(r->ActiveSelf());
            r->SetActive(false);
            MoveToScene(*r, *raw);
        }
        for (size_t i = 0; i < op._built.size(); ++i) op._built[i]->SetActive(actives[i]);
        // Reset destroys whatever an operation still lists as built, so the list is emptied once
        // the scene holds the roots.
        op._built.clear();
        sceneLoaded.Invoke(raw);
        return finish(false);
    }
    return false;
}

void SceneManager::Advance() {
    State& st = St();
    // Each operation moves at most one stage a frame; a load waiting for
    // activation holds back the ones after it.
    std::vector<std::shared_ptr<AsyncOperation>> ops = st.ops;
    // The loop runs over a copy because handlers may queue operations while it runs; those get
    // their first step in a later advance.
    for (auto& op : ops) {
        if (op->_done) continue;
        bool wasBuilt = op->_stage == AsyncOperation::Stage::Built;
        Step(*op);
        if (!op->_done && (wasBuilt || op->_stage == AsyncOperation::Stage::Built)) {
            if (!op->_allowActivation) break;
        }
        // An unfinished operation ends the pass, so later ones wait behind it. One that finished
        // lets the next take its step in the same pass.
        if (!op->_done) break;
    }
    // Filters the live queue, not the copy, so operations queued by handlers stay.
    st.ops.erase(std::remove_if(st.ops.begin(), st.ops.end(), [](auto& o) { return o->_done; }), st.ops.end());
}

bool SceneManager::HasPendingOperations() { return !St().ops.empty(); }

void SceneManager::Reset() {
    State& st = St();
    // Roots built by a load that was not activated are reached through its operation, so they must
    // be destroyed before the queue is cleared.
    for (auto& op : st.ops)
        for (GameObject* g : op->_built) World::DestroyImmediate(g);
    st.ops.clear();
    while (!st.scenes.empty()) UnloadNow(st.scenes.back().get());
    if (st.ddol) {
        // UnloadNow searches only the scene list, so this scene's roots are destroyed here and
        // sceneUnloaded is not raised for it.
        std::vector<GameObject*> roots = st.ddol->RootObjects();
        for (GameObject* r : roots) World::DestroyImmediate(r);
        st.ddol.reset();
    }
    st.active = nullptr;
}

} // namespace engine
