#pragma once
// A body moved by the physics world. Dynamic bodies drive their object's
// transform after each step (and are teleported when game code moves the
// transform); kinematic bodies follow their transform, pushing dynamic
// bodies out of the way, and ignore forces. The colliders on the object and
// below it (down to the next rigid body) make up its shape.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;

enum class ForceMode {
    Force = 0,          // newtons, over the next step
    Impulse = 1,        // newton-seconds, at once
    VelocityChange = 2, // metres per second, at once, whatever the mass
    Acceleration = 5,   // metres per second squared, over the next step, whatever the mass
};
template <> struct EnumNames<ForceMode> {
    static std::optional<ForceMode> Parse(const std::string& s);
};

// Axes the body may not move along or turn about (world axes); combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}
template <> struct EnumNames<RigidbodyConstraints> {
    static std::optional<RigidbodyConstraints> Parse(const std::string& s);
};

class Rigidbody final : public Component {
    ENGINE_TYPE(Rigidbody)

public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    // Switching at run time keeps the body's pose; becoming kinematic stops it.
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints c);
    // Radians per second; spins faster than this are clamped after each step.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float v);

    // For a kinematic body: the motion of its last step.
    Vector3 Velocity() const;
    // Ignored by kinematic bodies.
    void SetVelocity(const Vector3& v);
    // Radians per second, world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 WorldCenterOfMass() const;

    // The body's pose as the world simulates it.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Moves the body's object; a kinematic body sweeps there in the next step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `centre` that shrinks linearly from `force` at the
    // centre to 0 at `radius` (none beyond; radius 0: full force anywhere).
    // The direction is taken from a centre moved `upwardsModifier` down, so a
    // positive value lifts bodies.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Below both speeds for two seconds, a body falls asleep.
    void SetSleepThresholds(float linear, float angular);

    static void Reflect(Reflector& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Joint;
    friend class Collider;
    // The Bullet body, built first if pending; null while out of the world.
    btRigidBody* Live() const;
    void ApplyDamping();
    void ApplyFactors();

    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _maxAngularVelocity = 7.f;
    float _sleepLinear = 0.2f;
    float _sleepAngular = 0.25f;
    Vector3 _velocity{0.f};        // kept while out of the world
    Vector3 _angularVelocity{0.f};

    // Physics world state.
    bool _registered = false;
    bool _dirty = false;
    size_t _index = SIZE_MAX;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCollisionShape> _ownShape; // compound or empty shape
    std::vector<Collider*> _colliders; // solid colliders that belong to it
    std::vector<Collider*> _parts;     // those with a shape, in compound child order
    bool _compound = false;
    Vector3 _com{0.f};      // centre of mass in the body's frame
    Vector3 _preStepVelocity{0.f};
    uint64_t _version = 0;
    Vector3 _scale{1.f};
    int _layer = -1;
    float _stillTime = 0.f; // kinematic: seconds since it last moved
};

} // namespace engine
