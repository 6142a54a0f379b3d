#pragma once
// A component lives on one GameObject. Lifecycle contract (all on the main thread):
//  Awake      once, when the object is first active in a loaded scene; every
//             component of the object already exists (siblings may not have
//             awoken yet).
//  OnEnable   each time the component becomes active and enabled (after Awake).
//  Start      once, before the component's first Update/FixedUpdate; every
//             object of the same load has had Awake and OnEnable.
//  Update / LateUpdate / FixedUpdate   while active and enabled, after Start.
//  OnDisable  when it stops being active and enabled (and before OnDestroy).
//  OnDestroy  once, when destroyed, only if Awake ran.
// Objects in template space (templates held by the resources store) never
// receive these calls.
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/UpdateHooks.h"

// In the class body: type access for the registry.
// It also tells which per-frame hooks the class (or a base) overrides, so the
// world walks only the components that have something to do in a pass. The
// test is made inside the class so that private overrides count; a hook it
// cannot see is taken as overridden.
#define ENGINE_TYPE(T)                                                                                          \
public:                                                                                                         \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                                \
    static const ::engine::TypeInfo& StaticType();                                                              \
    static constexpr ::engine::UpdateHooks EngineUpdateHooks() {                                                \
        ::engine::UpdateHooks m = 0;                                                                            \
        if constexpr (requires { &T::Update; }) {                                                               \
            if constexpr (!std::is_same_v<decltype(&T::Update), void (::engine::Component::*)()>)               \
                m |= ::engine::kUpdateHook;                                                                     \
        } else m |= ::engine::kUpdateHook;                                                                      \
        if constexpr (requires { &T::LateUpdate; }) {                                                           \
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (::engine::Component::*)()>)           \
                m |= ::engine::kLateUpdateHook;                                                                 \
        } else m |= ::engine::kLateUpdateHook;                                                                  \
        if constexpr (requires { &T::FixedUpdate; }) {                                                          \
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (::engine::Component::*)()>)          \
                m |= ::engine::kFixedUpdateHook;                                                                \
        } else m |= ::engine::kFixedUpdateHook;                                                                 \
        return m;                                                                                               \
    }                                                                                                           \
                                                                                                                \
private:


namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Reflector;
struct Collision;
class Collider;
struct PointerEventData;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;
    // Enabled in itself (plain components always are; behaviours have a switch).
    virtual bool IsEnabledSelf() const { return true; }
    // Active in a loaded scene and enabled.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    virtual const TypeInfo& GetType() const;
    static const TypeInfo& StaticType();
    static void Reflect(Reflector&) {}

    // After fields were set from data or copied from a template, before Awake.
    virtual void OnAfterLoad() {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Contacts, raised by the physics world to both objects' components.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Lifecycle bookkeeping, read by the world.
    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }
    bool IsLive() const { return _enabledInWorld; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    bool _started = false;
    bool _enabledInWorld = false; // OnEnable ran without a matching OnDisable
    size_t _registryIndex = SIZE_MAX;
    size_t _pendingIndex = SIZE_MAX; // place in the world's list of components awaiting Start
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
