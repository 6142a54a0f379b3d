/*
 * Drives components from activation through Start and the update passes to destruction. Register
 * gives a component a slot in one ordered list, and index lists per pass point into it;
 * ActivateComponent enables it and queues it for RunStarts, after which EachLive lets it take part
 * in updates. Destruction requests wait in queues that FlushDestroyed empties, and that call also
 * closes gaps in the registry. Callbacks may create, disable or destroy objects at any step, which
 * is why the loops use indexes, snapshots and life checks.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

World& World::Instance() {
    static World world;
    return world;
}

// The map owns the object and is keyed by its address; erasing the entry deletes the object.
GameObject* World::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    _objects.emplace(raw, std::move(go));
    return raw;
}

// Expects a single hook bit; with several set, the first match in pass order would win.
std::vector<size_t>& World::PassSlots(UpdateHooks hook) {
    if (hook & kFixedUpdateHook) return _passSlots[0];
    if (hook & kUpdateHook) return _passSlots[1];
    return _passSlots[2];
}

void World::RebuildPassSlots() {
    for (auto& slots : _passSlots) slots.clear();
    for (size_t i = 0; i < _registry.size(); ++i)
        for (UpdateHooks hook : {kFixedUpdateHook, kUpdateHook, kLateUpdateHook})
            if (_registry[i].component && (_registry[i].hooks & hook)) PassSlots(hook).push_back(i);
}

void World::Register(Component& c) {
    // A component that already has a slot is left alone, so registering a subtree twice adds no
    // duplicates.
    if (c._registryIndex != SIZE_MAX) return;
    c._registryIndex = _registry.size();
    const UpdateHooks hooks = c.GetType().HooksFor(c);
    _registry.push_back({&c, hooks});
    // A type with Update (1) and FixedUpdate (4) has mask 5, so its index goes into lists 1 and 0.
    for (UpdateHooks hook : {kFixedUpdateHook, kUpdateHook, kLateUpdateHook})
        if (hooks & hook) PassSlots(hook).push_back(c._registryIndex);
}

void World::Unregister(Component& c) {
    if (c._registryIndex != SIZE_MAX) {
        // Emptying the slot instead of erasing it keeps the other components' indexes and the pass
        // lists valid. Passes skip the empty slot until compaction.
        _registry[c._registryIndex] = {};
        c._registryIndex = SIZE_MAX;
        ++_registryHoles;
    }
    // A component activated before it was registered (the first transform of
    // a new object) can still wait for Start.
    if (c._pendingIndex != SIZE_MAX) {
        _pendingStart[c._pendingIndex] = nullptr;
        c._pendingIndex = SIZE_MAX;
    }
}

namespace {
// Logs a standard exception from a callback and carries on, so one failing component does not stop
// the pass for the rest.
template <class F>
void Guard(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        PlatformLog::Write(LogLevel::Error, std::string(what) + " of " + c.GetType().Name() + " on " +
                                                c.GetGameObject().Path() + " failed: " + e.what());
    }
}
} // namespace

void World::ActivateComponent(Component& c) {
    if (!c._awoken) {
        // Set before the call, so Awake runs once even if it throws or triggers another
        // activation.
        c._awoken = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have switched the object off or disabled the component.
    if (c._enabledInWorld || !c.IsEnabledSelf() || !c.GetGameObject().ActiveInHierarchy()) return;
    if (c.IsAlive() && !c.IsDestroyPending()) {
        c._enabledInWorld = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
        // The index test keeps a component that is switched off and on before its Start from being
        // queued twice.
        if (!c._started && c._pendingIndex == SIZE_MAX) {
            c._pendingIndex = _pendingStart.size();
            _pendingStart.push_back(&c);
        }
    }
}

void World::DeactivateComponent(Component& c) {
    if (!c._enabledInWorld) return;
    c._enabledInWorld = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::RefreshComponent(Component& c) {
    GameObject& go = c.GetGameObject();
    bool shouldLive = go.ActiveInHierarchy() && c.IsEnabledSelf();
    // On an active object Awake runs even for a disabled component; ActivateComponent then returns
    // before OnEnable.
    if (go.ActiveInHierarchy() && !c._awoken) {
        ActivateComponent(c);
        return;
    }
    if (shouldLive && !c._enabledInWorld) ActivateComponent(c);
    else if (!shouldLive && c._enabledInWorld) DeactivateComponent(c);
}

void World::RefreshActivation(GameObject& root) {
    bool active = root.ActiveInHierarchy();
    // Snapshot: callbacks may add components or children.
    std::vector<Component*> comps;
    for (auto& c : root.Components()) comps.push_back(c.get());
    // A callback may destroy this object, and the reference then turns false, which ends the walk.
    Ref<GameObject> alive(&root);
    for (Component* c : comps) {
        if (!alive) return;
        if (active) {
            // Asked again for each component, since an earlier callback may have switched the
            // object off.
            if (root.ActiveInHierarchy()) RefreshComponent(*c);
        } else if (c->_enabledInWorld) {
            DeactivateComponent(*c);
        }
        if (!active) {
            // Routines stop when the object goes inactive; disabling a single component through
            // RefreshComponent does not stop them.
            if (auto* b = dynamic_cast<Behaviour*>(c); b) Routines::StopOwnedBy(*b);
        }
    }
    // Children are held by reference so that one destroyed by a sibling's callback is skipped.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : root.GetTransform().Children()) children.emplace_back(&t->GetGameObject());
    for (auto& child : children)
        if (child) RefreshActivation(*child);
}

void World::MoveRootToScene(GameObject& root, Scene* scene) {
    if (root._scene == scene) return;
    // An object without a scene is in template space, and its components have yet to be
    // registered.
    bool fromTemplate = root._scene == nullptr;
    if (root._scene) root._scene->RemoveRoot(&root);
    struct Move {
        static void Go(GameObject& g, Scene* s) {
            g._scene = s;
            for (Transform* c : g.GetTransform().Children()) Go(c->GetGameObject(), s);
        }
    };
    Move::Go(root, scene);
    if (scene) scene->AddRoot(&root);
    if (fromTemplate && scene) RegisterTree(root);
    RefreshActivation(root);
}

void World::RegisterTree(GameObject& root) {
    for (auto& c : root.Components()) Register(*c);
    for (Transform* t : root.GetTransform().Children()) RegisterTree(t->GetGameObject());
}

void World::RunStarts() {
    // Starts may create objects whose Start runs in the same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (!c || c->_started || !c->_enabledInWorld) continue;
        c->_started = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
    // Keep the ones not started (disabled again before their Start), renumbered.
    std::vector<Component*> keep;
    // Drops started and removed entries. From [A started, empty, B waiting] only B is kept, and
    // its index goes from 2 to 0, which Unregister needs to find it.
    for (Component* c : _pendingStart) {
        if (!c) continue;
        if (c->_started) c->_pendingIndex = SIZE_MAX;
        else {
            c->_pendingIndex = keep.size();
            keep.push_back(c);
        }
    }
    _pendingStart.swap(keep);
}

template <class F>
void World::EachLive(UpdateHooks hook, F&& f) {
    // While this is above zero FlushDestroyed does not compact, which would renumber the slots
    // being walked.
    ++_iterating;
    // Components registered during the pass wait for the next one.
    const std::vector<size_t>& slots = PassSlots(hook);
    const size_t n = slots.size();
    for (size_t k = 0; k < n; ++k) {
        const Slot& slot = _registry[slots[k]];
        Component* c = slot.component;
        // Requiring _started ensures that no update reaches a component before its Start.
        if (c && (slot.hooks & hook) && c->_enabledInWorld && c->_started) f(*c);
    }
    --_iterating;
}

void World::RunFixedUpdate() {
    EachLive(kFixedUpdateHook, [](Component& c) { Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
}
void World::RunUpdate() {
    EachLive(kUpdateHook, [](Component& c) { Guard(c, "Update", [&] { c.Update(); }); });
}
void World::RunLateUpdate() {
    EachLive(kLateUpdateHook, [](Component& c) { Guard(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

void World::BroadcastPause(bool paused) {
    ++_iterating;
    // Unlike the update passes, this reaches disabled components too, as long as they have had
    // Awake.
    for (size_t i = 0; i < _registry.size(); ++i)
        if (Component* c = _registry[i].component; c && c->_awoken) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    --_iterating;
}

void World::BroadcastQuit() {
    ++_iterating;
    for (size_t i = 0; i < _registry.size(); ++i)
        if (Component* c = _registry[i].component; c && c->_awoken) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    --_iterating;
}

void World::Destroy(Object* obj) {
    if (!obj || !obj->IsAlive() || obj->_destroyPending) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        PlatformLog::Write(LogLevel::Error, "Destroying the transform of " + t->GetGameObject().Name() +
                                                " is not permitted; destroy the object instead");
        return;
    }
    obj->_destroyPending = true;
    // The life token outlives the object, so the flush can tell that it is gone without touching
    // the pointer.
    Instance()._destroyQueue.push_back({obj, obj->LifeToken(), 0.0});
}

void World::Destroy(Object* obj, float delaySeconds) {
    if (delaySeconds <= 0.f) return Destroy(obj);
    if (!obj) return;
    // The due time is in scaled game time: 2.5 s asked for at 10.0 falls due at 12.5, and a time
    // scale of 0 holds it back.
    Instance()._delayed.push_back({obj, obj->LifeToken(), Time::TimeSinceStart() + delaySeconds});
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    World& w = Instance();
    if (auto* go = dynamic_cast<GameObject*>(obj)) w.DestroyNow(*go);
    else if (auto* c = dynamic_cast<Component*>(obj)) w.DestroyComponentNow(*c);
    else {
        obj->MarkDead();
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = c.GetGameObject();
    // A transform lives as long as its object, so it cannot be removed alone.
    if (&c == &go.GetTransform()) return;
    DeactivateComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c); b) Routines::StopOwnedBy(*b);
    if (c._awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    Unregister(c);
    c.MarkDead();
    auto& comps = go._components;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyNow(GameObject& go) {
    if (!go.IsAlive()) return;
    Ref<GameObject> self(&go);
    // Children first, last to first, as they would be torn down.
    while (self && go.GetTransform().ChildCount() > 0) {
        Transform* child = go.GetTransform().Children().back();
        DestroyNow(child->GetGameObject());
    }
    if (!self) return;
    std::vector<Component*> comps;
    for (auto& c : go.Components()) comps.push_back(c.get());
    // Every OnDisable runs before the first OnDestroy, so teardown code still finds its sibling
    // components in place.
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) DeactivateComponent(**it);
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        Component* c = *it;
        if (auto* b = dynamic_cast<Behaviour*>(c); b) Routines::StopOwnedBy(*b);
        if (c->_awoken) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (Component* c : comps) {
        Unregister(*c);
        c->MarkDead();
    }
    // Unlink while the object still exists; the erase below frees it along with its components.
    go.GetTransform().Detach();
    go.MarkDead();
    _objects.erase(&go);
}

void World::FlushDestroyed() {
    double now = Time::TimeSinceStart();
    if (!_delayed.empty()) {
        std::vector<Pending> keep;
        for (auto& d : _delayed) {
            if (!d.life->alive) continue;
            // Due entries join the main queue and are destroyed in this same flush.
            if (d.at <= now) Destroy(d.obj);
            else keep.push_back(d);
        }
        _delayed = std::move(keep);
    }
    // Callbacks may queue more objects, so batches are swapped out and handled until none are
    // left.
    while (!_destroyQueue.empty()) {
        std::vector<Pending> queue;
        queue.swap(_destroyQueue);
        for (auto& p : queue) {
            if (!p.life->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(p.obj)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(p.obj)) DestroyComponentNow(*c);
        }
    }
    if (_iterating == 0 && _registry.size() > 64) {
        const size_t live = _registry.size() - _registryHoles;
        // Compact when over half the slots are empty: of 100 slots, 51 holes trigger it and 50 do
        // not. Order is kept, so the update order stays the same.
        if (live * 2 < _registry.size()) {
            std::vector<Slot> compact;
            compact.reserve(live);
            for (const Slot& s : _registry)
                if (s.component) {
                    s.component->_registryIndex = compact.size();
                    compact.push_back(s);
                }
            _registry.swap(compact);
            _registryHoles = 0;
            RebuildPassSlots();
        }
    }
}

void World::Clear() {
    std::vector<GameObject*> roots;
    for (auto& [k, v] : _objects)
        if (!v->GetTransform().Parent()) roots.push_back(v.get());
    for (GameObject* r : roots)
        if (_objects.count(r)) DestroyNow(*r);
    _objects.clear();
    _registry.clear();
    _registryHoles = 0;
    for (auto& slots : _passSlots) slots.clear();
    _pendingStart.clear();
    _destroyQueue.clear();
    _delayed.clear();
}

} // namespace engine
