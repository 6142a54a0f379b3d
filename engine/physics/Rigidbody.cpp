/*
 * Settings and velocities of one body live in plain fields and are mirrored into a Bullet body.
 * Most setters store the value first and then ask Live() for that body, which makes the physics
 * world finish pending builds. While the component is out of the world Live() gives null: settings
 * and velocities wait in the fields, poses are read from the transform, and forces and torques are
 * dropped. Kinematic bodies ignore forces and velocity changes. Bullet places a body at its centre
 * of mass, so _com converts between that point and the object's origin.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody, Component)

std::optional<ForceMode> EnumNames<ForceMode>::Parse(const std::string& s) {
    // The match is exact and case-sensitive; an unknown or empty name gives no value, not a
    // default.
    if (s == "Force") return ForceMode::Force;
    if (s == "Impulse") return ForceMode::Impulse;
    if (s == "VelocityChange") return ForceMode::VelocityChange;
    if (s == "Acceleration") return ForceMode::Acceleration;
    return std::nullopt;
}

std::optional<RigidbodyConstraints> EnumNames<RigidbodyConstraints>::Parse(const std::string& s) {
    // One name is matched at a time, so a mixed set has no spelling here beyond the three group
    // names. Those equal their axes combined: FreezePosition is 2 + 4 + 8 = 14.
    static const std::pair<const char*, RigidbodyConstraints> names[] = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll},
    };
    for (auto& [name, value] : names)
        if (s == name) return value;
    return std::nullopt;
}

void Rigidbody::Reflect(Reflector& r) {
    // The members are bound directly, so values arriving this way skip the checks and clamps of
    // the setters. ApplyDamping therefore treats a negative drag as zero itself.
    r.Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("maxAngularVelocity", &Rigidbody::_maxAngularVelocity)
        .Field("velocity", &Rigidbody::_velocity)
        .Field("angularVelocity", &Rigidbody::_angularVelocity);
}

Rigidbody::Rigidbody() = default;
// The world lists bodies by raw pointer, so the body is taken out here even if OnDisable already
// did so.
Rigidbody::~Rigidbody() { PhysicsWorld::Instance().RemoveBody(*this); }

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Instance().RemoveBody(*this); }

// May flush the world's pending builds although it is const. The result belongs to _body and can
// be null, so callers test it and fetch it anew on each call.
btRigidBody* Rigidbody::Live() const {
    if (!_registered) return nullptr;
    if (_dirty || !_body) PhysicsWorld::Instance().Flush();
    return _body.get();
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN fails too; infinity needs its own test. The throw comes
    // before the assignment, so the old mass stays.
    if (!(mass > 0.f) || !std::isfinite(mass))
        throw ArgumentOutOfRangeException("mass", "Mass of " + GetGameObject().Name() + " must be positive");
    _mass = mass;
    if (btRigidBody* b = Live(); b && !_isKinematic) {
        btVector3 inertia(0, 0, 0);
        // Without shape parts there is nothing to compute inertia from, and Bullet takes zero
        // inertia as a body that cannot be turned. A tenth of the mass stands in: mass 2 gives 0.2
        // per axis.
        if (_parts.empty()) inertia = btVector3(0.1f * mass, 0.1f * mass, 0.1f * mass);
        else b->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        // setMassProps changes only the local inertia; the world-space tensor has to be refreshed
        // from it.
        b->updateInertiaTensor();
        PhysicsWorld::Instance().RefreshGravity(*this);
        b->activate(true);
    }
}

void Rigidbody::ApplyDamping() {
    if (!_body) return;
    // Drag takes away that fraction of the speed per second.
    auto damping = [](float drag) { return drag <= 0.f ? 0.f : 1.f - std::exp(-drag); };
    // Bullet multiplies speed by (1 - damping)^dt, so this mapping leaves exp(-drag) of it after
    // one second. Drag 1 becomes damping 0.632; passed on raw, any drag above 1 would be cut to 1
    // and stop the body dead.
    _body->setDamping(damping(_drag), damping(_angularDrag));
}

void Rigidbody::ApplyFactors() {
    if (!_body) return;
    // Factor 0 locks an axis and 1 leaves it free. FreezePositionY | FreezeRotationY gives (1, 0,
    // 1) for both factors.
    auto free = [&](RigidbodyConstraints f) { return HasFlag(_constraints, f) ? 0.f : 1.f; };
    _body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
    _body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.f);
    if (Live()) ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    if (Live()) ApplyDamping();
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    if (btRigidBody* b = Live()) {
        PhysicsWorld::Instance().RefreshGravity(*this);
        // A sleeping body would otherwise hang where it is after gravity is turned on.
        if (!_isKinematic) b->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // In the world the switch is left to PhysicsWorld; outside it, only the stored motion has to
    // be cleared.
    if (Live()) PhysicsWorld::Instance().SwitchKind(*this);
    else if (kinematic) _velocity = _angularVelocity = Vector3(0.f);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    _constraints = c;
    if (btRigidBody* b = Live()) {
        // Must come first: the lines below multiply by the factors set here.
        ApplyFactors();
        // Frozen axes stop at once.
        b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
        b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    }
}

void Rigidbody::SetMaxAngularVelocity(float v) { _maxAngularVelocity = std::max(v, 0.f); }

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* b = Live()) return FromBt(b->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    btRigidBody* b = Live();
    if (!b) {
        if (!_isKinematic) _velocity = v;
        return;
    }
    if (_isKinematic) return;
    b->activate(true); // a sleeping body ignores velocity otherwise
    // setLinearVelocity does not apply the factor itself. With Y frozen, (3, 1, 0) becomes (3, 0,
    // 0).
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = Live()) return FromBt(b->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    // Limited before the branch, so the stored velocity obeys the maximum as well.
    Vector3 clamped = Vec3::ClampMagnitude(w, _maxAngularVelocity);
    btRigidBody* b = Live();
    if (!b) {
        if (!_isKinematic) _angularVelocity = clamped;
        return;
    }
    if (_isKinematic) return;
    b->activate(true);
    b->setAngularVelocity(ToBt(clamped) * b->getAngularFactor());
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (btRigidBody* b = Live()) return FromBt(b->getCenterOfMassPosition());
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * _com;
}

Vector3 Rigidbody::Position() const {
    if (btRigidBody* b = Live()) {
        const btTransform& pose = b->getWorldTransform();
        // Steps back from the centre of mass to the object's origin: unrotated, a Bullet origin of
        // (0, 2, 0) with _com (0, 0.5, 0) gives (0, 1.5, 0).
        return FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * _com;
    }
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (btRigidBody* b = Live()) return glm::normalize(FromBt(b->getWorldTransform().getRotation()));
    return GetTransform().Rotation();
}

void Rigidbody::MovePosition(const Vector3& p) { GetTransform().SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { GetTransform().SetRotation(q); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = Live();
    if (!b || _isKinematic) return;
    b->activate(true);
    btVector3 f = ToBt(force);
    // Bullet divides forces and impulses by the mass, so Acceleration multiplies by it first: 3 on
    // mass 2 is applied as 6 and yields 3. VelocityChange bypasses the mass, and must apply the
    // axis factors by hand.
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * std::max(_mass, 1e-7f)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = Live();
    if (!b || _isKinematic) return;
    b->activate(true);
    btVector3 t = ToBt(torque);
    auto inertiaTimes = [&](const btVector3& a) {
        // World inertia tensor × angular acceleration.
        btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        // Only the inverse tensor is at hand, so it is inverted back. A body with an axis that
        // cannot turn has a singular one and gets no torque.
        return inv.determinant() != 0 ? inv.inverse() * a : btVector3(0, 0, 0);
    };
    switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Acceleration: b->applyTorque(inertiaTimes(t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    // The instant modes have already changed the spin, so the limit is applied now, keeping the
    // axis: at a maximum of 7, a spin of 14 is halved.
    btVector3 spin = b->getAngularVelocity();
    if (mode != ForceMode::Force && mode != ForceMode::Acceleration && spin.length() > _maxAngularVelocity)
        b->setAngularVelocity(spin * (_maxAngularVelocity / spin.length()));
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* b = Live();
    if (!b || _isKinematic) return;
    b->activate(true);
    // The lever arm starts at the centre of mass; a push straight through it causes no spin.
    btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * std::max(_mass, 1e-7f), rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * std::max(_mass, 1e-7f), rel); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Live() || _isKinematic) return;
    Vector3 com = WorldCenterOfMass();
    float distance = Vec3::Distance(com, centre);
    float scale = 1.f;
    if (radius > 0.f) {
        if (distance >= radius) return;
        // Falloff uses the distance to the centre of mass: at 4 of radius 10 the scale is 0.6, so
        // force 100 pushes with 60.
        scale = 1.f - distance / radius;
    }
    // The lowered centre affects direction only, not falloff. A body at (3, 0, 0) from the centre
    // with modifier 4 is pushed along (0.6, 0.8, 0).
    Vector3 dir = Vec3::Normalized(com - (centre - Vec3::up * upwardsModifier));
    if (dir == Vector3(0.f)) dir = Vec3::up; // at the very centre: straight up
    AddForce(dir * (force * scale), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = Live();
    if (!b || _isKinematic) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because the plain setter is ignored while a body's deactivation is disabled. The
    // speeds are cleared first so that waking does not resume the old motion.
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(); b && !_isKinematic) b->activate(true);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    _sleepLinear = std::max(linear, 0.f);
    _sleepAngular = std::max(angular, 0.f);
    if (btRigidBody* b = Live()) b->setSleepingThresholds(_sleepLinear, _sleepAngular);
}

} // namespace engine
