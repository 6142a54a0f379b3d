/*
 * Copies object trees in two passes. CloneTree first builds the objects and their components in
 * template space and notes each copy beside its source; CloneDetached then copies the fields, when
 * the CopyContext already maps the whole tree, so a reference can point forward as well as back.
 * The public functions place the finished root, and both Instantiate functions keep it switched
 * off until it is in place.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {
using Pairs = std::vector<std::pair<Component*, const Component*>>;

GameObject* CloneTree(const GameObject& src, CopyContext& ctx, Pairs& pairs) {
    GameObject* dst = GameObject::CreateTemplate(src.Name());
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    // Done before the transform is mapped and paired below, because replacing it later would leave
    // those pointers on the old one.
    if (&src.GetTransform().GetType() != &Transform::StaticType()) dst->ReplaceTransform(src.GetTransform().GetType());
    ctx.Map(&src, dst);
    ctx.Map(&src.GetTransform(), &dst->GetTransform());
    pairs.emplace_back(&dst->GetTransform(), &src.GetTransform());
    const auto& comps = src.Components();
    // Starts at 1 because slot 0 is taken to be the transform, which is already paired above.
    for (size_t i = 1; i < comps.size(); ++i) {
        const Component& c = *comps[i];
        if (!c.GetType().CanCreate()) {
            PlatformLog::Write(LogLevel::Warning, "Instantiate: component type " + c.GetType().Name() + " on " +
                                                      src.Path() + " cannot be copied; skipped");
            continue;
        }
        Component* copy = dst->AddComponent(c.GetType());
        ctx.Map(&c, copy);
        pairs.emplace_back(copy, &c);
    }
    for (Transform* child : src.GetTransform().Children()) {
        GameObject* cc = CloneTree(child->GetGameObject(), ctx, pairs);
        cc->GetTransform().SetParent(&dst->GetTransform(), false);
        // Only children get their switch here; the root's is left to the callers, which decide
        // when it may turn on.
        cc->SetActive(child->GetGameObject().ActiveSelf());
    }
    return dst;
}

GameObject* CloneDetached(const GameObject& original) {
    CopyContext ctx;
    Pairs pairs;
    GameObject* root = CloneTree(original, ctx, pairs);
    for (auto& [dst, src] : pairs) dst->GetType().CopyFields(*dst, *src, ctx);
    // A loop of its own, so that all copies have their fields before the first hook runs.
    for (auto& [dst, src] : pairs) dst->OnAfterLoad();
    return root;
}
} // namespace

void MoveToScene(GameObject& root, Scene& scene) {
    if (root.GetTransform().Parent()) root.GetTransform().SetParent(nullptr, true);
    World::Instance().MoveRootToScene(root, &scene);
}

GameObject* InstantiateTemplate(const GameObject& original, Transform* parent) {
    GameObject* root = CloneDetached(original);
    // With a null parent the copy stays a root in template space.
    root->SetActive(original.ActiveSelf());
    if (parent) root->GetTransform().SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* root = CloneDetached(original);
    // Activation waits until the copy sits in its place.
    bool active = original.ActiveSelf();
    // An active original gives a copy that is switched off, placed, then switched on, so
    // activation finds it under its final parent.
    root->SetActive(false);
    if (parent && parent->GetGameObject().GetScene()) {
        root->GetTransform().SetParent(parent, worldPositionStays);
    } else if (parent) {
        root->GetTransform().SetParent(parent, worldPositionStays);
    } else {
        World::Instance().MoveRootToScene(*root, &SceneManager::ActiveScene());
    }
    root->SetActive(active);
    return root;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* root = CloneDetached(original);
    bool active = original.ActiveSelf();
    root->SetActive(false);
    if (parent) root->GetTransform().SetParent(parent, false);
    else World::Instance().MoveRootToScene(*root, &SceneManager::ActiveScene());
    // Set after parenting, so that SetParent cannot disturb the given pose, and before activation,
    // so that the hooks see it.
    root->GetTransform().SetPositionAndRotation(position, rotation);
    root->SetActive(active);
    return root;
}

} // namespace engine
