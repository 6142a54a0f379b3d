// Template bodies that need both GameObject and Transform complete; included
// from GameObject.h, Transform.h and Component.h, expanded once both exist.
#if defined(ENGINE_TRANSFORM_COMPLETE) && defined(ENGINE_GAMEOBJECT_COMPLETE) && !defined(ENGINE_GAMEOBJECT_INL)
#define ENGINE_GAMEOBJECT_INL
namespace engine {

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

// The unique_ptr holds the component until Attach takes it over, so the returned pointer is not
// the caller's to delete.
template <class T> T* GameObject::AddComponent() {
    auto c = std::unique_ptr<T>(new T());
    return static_cast<T*>(Attach(std::move(c)));
}

// The first match in component order wins. The test is a dynamic_cast, so T may also be a base
// class of the component's type.
template <class T> T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Appends to `out` without clearing it, so one vector can gather from several objects.
template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Objects in template space skip the hierarchy test and are judged by their own switch on the
    // next line.
    if (!includeInactive && !ActiveInHierarchy() && !IsTemplate()) return nullptr;
    if (!includeInactive && IsTemplate() && !_activeSelf) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    // Depth first: the whole subtree of one child is searched before the next child.
    for (Transform* child : _transform->Children()) {
        GameObject& go = child->GetGameObject();
        if (!includeInactive && !go._activeSelf) continue;
        if (auto* t = go.GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void Go(const GameObject& g, bool inc, std::vector<T*>& o) {
            if (!inc && !g._activeSelf) return;
            g.GetComponents(o);
            for (Transform* child : g._transform->Children()) Go(child->GetGameObject(), inc, o);
        }
    };
    // Ancestors need testing once, here at the start. Below that, Go checks each object's own
    // switch, and one that is off hides its whole subtree.
    if (!includeInactive && !IsTemplate() && !ActiveInHierarchy()) return out;
    Walk::Go(*this, includeInactive, out);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    // Starts at the object itself and ignores active switches on the way up.
    for (const Transform* t = _transform; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
#endif
