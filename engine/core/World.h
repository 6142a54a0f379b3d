#pragma once
// Owns every scene object and runs the component lifecycle: activation
// (Awake, OnEnable), Start, the update passes, deactivation and destruction.
// Destroy is carried out at the end of the frame; DestroyImmediate at once.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/UpdateHooks.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Behaviour;
class Scene;

class World {
public:
    static World& Instance();

    // Queues the object (a GameObject with its subtree, or one component)
    // for destruction at the end of this frame.
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float delaySeconds);
    static void DestroyImmediate(Object* obj);

    // Lifecycle passes, in frame order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Brings a subtree's components in line with its active-in-hierarchy
    // state: Awake/OnEnable when it became active, OnDisable when not.
    void RefreshActivation(GameObject& root);
    // For a single component whose enabled switch changed.
    void RefreshComponent(Component& c);

    // Moves a root object (from template space or another scene) to the root
    // of `scene`, registering and activating it as needed.
    void MoveRootToScene(GameObject& root, Scene* scene);
    // Registers a subtree that moved from template space into a scene.
    void RegisterTree(GameObject& root);

    // Destroys everything (end of a test or of the run).
    void Clear();
    size_t ObjectCount() const { return _objects.size(); }


private:
    friend class GameObject;
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    void Register(Component& c);
    void Unregister(Component& c);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    template <class F> void EachLive(UpdateHooks hook, F&& f);

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> _objects;
    // Registered components in registration order (the update order), each
    // with its type's per-frame hooks; a destroyed one leaves an empty slot
    // until the list is compacted.
    struct Slot {
        Component* component = nullptr;
        UpdateHooks hooks = 0;
    };
    std::vector<Slot> _registry;
    size_t _registryHoles = 0; // empty slots in _registry
    // For each per-frame pass (FixedUpdate, Update, LateUpdate), the slots of
    // the components that take part, in registration order: a pass visits
    // them alone, not every registered component.
    std::vector<size_t> _passSlots[3];
    std::vector<size_t>& PassSlots(UpdateHooks hook);
    void RebuildPassSlots();
    std::vector<Component*> _pendingStart;
    struct Pending {
        Object* obj;
        std::shared_ptr<detail::Life> life;
        double at;
    };
    std::vector<Pending> _destroyQueue;
    std::vector<Pending> _delayed;
    int _iterating = 0;
};

} // namespace engine
