/*
 * Holds a model's bodies still until the knock, then lets them all fall. Awake gathers the bones
 * and switches them off; EnableRagdoll switches them on and pushes each one. A Bone forwards to
 * whichever of its body and collider exists, so a body without a collider still works.
 */
#include "game/gameplay/obstacles/Ragdoll.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

using engine::ForceMode;
using engine::Vector3;

Bone::Bone(engine::Rigidbody* rigidbody, engine::Collider* collider) : _rb(rigidbody), _col(collider) {}

void Bone::SetActive(bool active) {
    if (_rb) _rb->SetIsKinematic(!active);
    if (_col) _col->SetEnabled(active);
}

void Bone::AddForce(const Vector3& v) {
    if (_rb) _rb->AddForce(v, ForceMode::VelocityChange);
}

void Bone::AddTorque(const Vector3& v) {
    if (_rb) _rb->AddTorque(v, ForceMode::VelocityChange);
}

void Ragdoll::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(Ragdoll, engine::Behaviour)

void Ragdoll::Awake() {
    _bones.clear();
    for (engine::Rigidbody* rb : GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        Bone bone(rb, rb->GetGameObject().GetComponent<engine::Collider>());
        bone.SetActive(false);
        _bones.push_back(bone);
    }
}

void Ragdoll::EnableRagdoll(const Vector3& point, float strength) {
    if (_bones.empty()) return;
    // The upward tilt is shared by all bones; normalising leaves `strength` alone to set the
    // speed.
    Vector3 d = engine::Vec3::Normalized(engine::Vec3::RotateTowards(point, engine::Vec3::up, 15.f, 0.f));
    for (Bone& bone : _bones) {
        // Dynamic before the push, since a kinematic body takes no force.
        bone.SetActive(true);
        Vector3 spread = engine::Vec3::RotateTowards(d, engine::Random::InsideUnitSphere(), 20.f, 0.f);
        bone.AddForce(spread * strength);
    }
}

} // namespace game
