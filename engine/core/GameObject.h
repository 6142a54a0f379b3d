#pragma once
// A scene object: name, tag, layer, an own active switch, a Transform (or a
// RectTransform for UI) and components in order. Objects are owned by the
// world; create them with GameObject::Create and remove them with
// World::Destroy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Component;
class Transform;
class Scene;
class TypeInfo;

class GameObject final : public Object {
public:
    // A new object at the root of the active scene (or of `scene` when given);
    // active, with a plain Transform. Pass scene = nullptr and template space
    // = true for objects that must never run (templates).
    static GameObject* Create(const std::string& name = "GameObject");
    static GameObject* CreateIn(Scene* scene, const std::string& name);
    static GameObject* CreateTemplate(const std::string& name);
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    bool IsTemplate() const { return _scene == nullptr; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Runs OnEnable/OnDisable (and Awake on first activation) for the subtree.
    void SetActive(bool active);

    template <class T> T* AddComponent();
    // By registered type name; null (and an error logged) when unknown.
    Component* AddComponent(const std::string& typeName);
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> v;
        GetComponents(v);
        return v;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Full path from the root, "Root/Child/Leaf".
    std::string Path() const;

    // Replaces the transform with a new one of `type` (a Transform subclass),
    // keeping parent, children and local pose. Used for UI objects.
    Transform& ReplaceTransform(const TypeInfo& type);

private:
    explicit GameObject(const std::string& name);
    friend class World;
    friend class Scene;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> c);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
};

} // namespace engine

#define ENGINE_GAMEOBJECT_COMPLETE
#include "engine/core/Transform.h"
#include "engine/core/GameObjectInl.h"
