#pragma once
// Copies of objects and templates. Reflected fields are copied; references
// into the copied subtree point to the copy, references outside it stay.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

// The copy goes under `parent` (keeping its local placement unless
// worldPositionStays), or to the root of the active scene. A copy placed in a
// loaded scene runs Awake and OnEnable before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies into template space (never runs); used to build templates from templates.
GameObject* InstantiateTemplate(const GameObject& original, Transform* parent);
// Places a root object at the root of `scene` (from template space or another scene).
void MoveToScene(GameObject& root, Scene& scene);

template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
    const GameObject& src = component.GetGameObject();
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    // Same index in the copy, so several components of one type map correctly.
    const auto& sc = src.Components();
    for (size_t i = 0; i < sc.size(); ++i)
        if (sc[i].get() == &component) return dynamic_cast<T*>(copy->Components()[i].get());
    return copy->GetComponent<T>();
}

} // namespace engine
