/*
 * Builds game objects, attaches their components and tells the World when their state changes. The
 * World takes ownership of each object, and the object owns its components, with the transform in
 * slot 0. A null scene marks a template, whose components are neither registered nor active. For
 * objects in a scene, a component is registered before its activation is refreshed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(const std::string& name) { SetName(name); }

GameObject::~GameObject() {
    // Components go in reverse order, the transform (first) last.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(const std::string& name) { return CreateIn(&SceneManager::ActiveScene(), name); }

GameObject* GameObject::CreateIn(Scene* scene, const std::string& name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = World::Instance().Adopt(std::move(go));
    // The transform must be attached first, because ReplaceTransform overwrites slot 0. The scene
    // is assigned only afterwards, so activation is refreshed explicitly once the object is a
    // root.
    raw->_transform = static_cast<Transform*>(raw->Attach(std::make_unique<Transform>()));
    raw->_scene = scene;
    if (scene) {
        scene->AddRoot(raw);
        World::Instance().RefreshActivation(*raw);
    }
    return raw;
}

GameObject* GameObject::CreateTemplate(const std::string& name) { return CreateIn(nullptr, name); }

bool GameObject::ActiveInHierarchy() const {
    if (!_scene || !_scene->IsLoaded()) return false;
    // One inactive ancestor switches off the whole subtree, although the _activeSelf flags below
    // it keep their values.
    for (const Transform* t = _transform; t; t = t->Parent())
        if (!t->GetGameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    World::Instance().RefreshActivation(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before the World sees the component, so registration can already reach the
    // object through it.
    c->_gameObject = this;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    if (_scene) World::Instance().Register(*raw);
    if (ActiveInHierarchy()) World::Instance().RefreshComponent(*raw);
    return raw;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->CanCreate()) {
        PlatformLog::Write(LogLevel::Error, "AddComponent: unknown component type \"" + typeName + "\" on " + Path());
        // An unknown type is logged and gives null rather than an exception, so callers must check
        // the result.
        return nullptr;
    }
    return AddComponent(*type);
}

Component* GameObject::AddComponent(const TypeInfo& type) { return Attach(type.Create()); }

std::string GameObject::Path() const {
    std::string path = Name();
    // Parents are prepended, so "Hand" under "Arm" under "Body" gives "Body/Arm/Hand".
    for (const Transform* t = _transform ? _transform->Parent() : nullptr; t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

Transform& GameObject::ReplaceTransform(const TypeInfo& type) {
    if (!type.IsA(Transform::StaticType())) throw InvalidOperationException(type.Name() + " is not a transform type");
    // Types are compared by address. A match keeps the existing transform; otherwise the old one
    // is destroyed below and pointers to it become invalid.
    if (&_transform->GetType() == &type) return *_transform;
    auto created = type.Create();
    auto* fresh = static_cast<Transform*>(created.get());
    Transform* old = _transform;
    fresh->_gameObject = this;
    fresh->_parent = old->_parent;
    fresh->_children = std::move(old->_children);
    fresh->_localPosition = old->_localPosition;
    fresh->_localRotation = old->_localRotation;
    fresh->_localScale = old->_localScale;
    for (Transform* child : fresh->_children) child->_parent = fresh;
    if (fresh->_parent) {
        auto& siblings = fresh->_parent->_children;
        // The new transform takes the old one's place in the parent's list, which preserves
        // sibling order.
        for (auto& s : siblings)
            if (s == old) s = fresh;
    }
    // With its children moved away and its parent cleared, the old transform leaves with no links
    // into the hierarchy.
    old->_parent = nullptr;
    // This must precede the assignment to slot 0, which destroys the old transform; the World
    // would otherwise be handed a dangling reference.
    if (_scene) World::Instance().Unregister(*old);
    _components[0] = std::move(created);
    _transform = fresh;
    if (_scene) World::Instance().Register(*fresh);
    if (ActiveInHierarchy()) World::Instance().RefreshComponent(*fresh);
    fresh->MarkDirty();
    return *fresh;
}

} // namespace engine
