/*
 * Resolves the other side of a contact to an object. The body wins over the collider, so hitting a
 * child collider of a ragdoll limb yields the limb's object.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& Collision::GetGameObject() const {
    return rigidbody ? rigidbody->GetGameObject() : collider->GetGameObject();
}

Transform& Collision::GetTransform() const { return GetGameObject().GetTransform(); }

} // namespace engine
