/*
 * Keeps a collider in the physics world while it is enabled and defers the cost of changes.
 * Setters mark it dirty through MarkShapeDirty, and the getters whose answers depend on the
 * rebuilt state flush the world before reading it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_ABSTRACT_COMPONENT(Collider, Component)

void Collider::Reflect(Reflector& r) {
    r.Field("enabled", &Collider::_enabled).Field("isTrigger", &Collider::_isTrigger);
}

Collider::Collider() = default;
Collider::~Collider() { PhysicsWorld::Instance().RemoveCollider(*this); }

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::Instance().RemoveCollider(*this); }

void Collider::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Outside a scene only the flag changes, and there is no active component to refresh.
    if (GetGameObject().GetScene()) World::Instance().RefreshComponent(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    if (!_registered) return;
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.MarkDirty(*this);
    // The owner's compound shape includes this one, so the body has to be rebuilt too.
    if (_owner) w.MarkDirty(*_owner);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_registered) {
        if (_dirty) PhysicsWorld::Instance().Flush();
        return _attached;
    }
    // _attached is kept by the world for registered colliders only, so the hierarchy is searched
    // instead.
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::GetBounds() const {
    if (_registered && (_dirty || (_owner && _owner->_dirty))) PhysicsWorld::Instance().Flush();
    // Tested after the flush, which may replace the shape; a collider whose CreateShape gave null
    // also ends here.
    if (!_registered || !_shape) return Bounds(GetTransform().Position(), Vector3(0.f));
    btVector3 lo, hi;
    _shape->getAabb(PhysicsWorld::ColliderPose(*this), lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

} // namespace engine
