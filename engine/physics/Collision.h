#pragma once
// What a behaviour learns about a physical contact in OnCollisionEnter, seen
// from its own side: the other collider, the other's rigid body (null for
// static geometry), the relative velocity and the contact points.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0.f};
    // Points from the other collider toward this one.
    Vector3 normal{0.f};
    // Negative while the shapes overlap.
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // This side's velocity minus the other's, just before the hit.
    Vector3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;

    // The other rigid body's object, or the other collider's when it has none.
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
};

} // namespace engine
