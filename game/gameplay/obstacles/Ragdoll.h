#pragma once
// The limp body of a shopper: every rigid body of the model, each paired with
// the collider on its own object. Inert (kinematic, collider off) while the
// animator poses the model; made dynamic all at once when knocked over.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
class Collider;
} // namespace engine

namespace game {

class Bone {
public:
    Bone() = default;
    Bone(engine::Rigidbody* rigidbody, engine::Collider* collider);

    // Active: a dynamic body with its collider on. Inactive: an inert body
    // following its transform, collider off.
    void SetActive(bool active);
    // Velocity changes, whatever the bone's mass.
    void AddForce(const engine::Vector3& v);
    void AddTorque(const engine::Vector3& v);

    engine::Rigidbody* Body() const { return _rb.Get(); }
    engine::Collider* Shape() const { return _col.Get(); }

private:
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Collider> _col;
};

class Ragdoll : public engine::Behaviour {
    ENGINE_TYPE(Ragdoll)

public:
    static void Reflect(engine::Reflector& r);

    // `point` is the direction of the push; a zero direction lets the body
    // fall without one.
    void EnableRagdoll(const engine::Vector3& point, float strength);
    const std::vector<Bone>& Bones() const { return _bones; }

protected:
    void Awake() override;

private:
    std::vector<Bone> _bones;
};

} // namespace game
