#pragma once
// The run's one Bullet world, used by the physics components and queries
// (not by game code). Components register when enabled and leave when
// disabled; shapes and bodies are (re)built lazily before the next step or
// query. Each step: pending builds, transforms of kinematic bodies and
// static colliders pushed in, one Bullet step, dynamic poses written back,
// then contacts delivered.
#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;
class Component;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

class PhysicsWorld {
public:
    // What a Bullet object stands for (its user index).
    static constexpr int OWNER_COLLIDER = 1;
    static constexpr int OWNER_BODY = 2;
    // Filter flags (its second user index).
    static constexpr int FLAG_TRIGGER = 1;
    static constexpr int FLAG_HAS_BODY = 2;
    static constexpr int FLAG_DYNAMIC = 4;
    // Contact hysteresis: a pair starts touching at this distance and stays
    // touching up to the larger one, so a resting or grazing contact does not
    // flicker between enter and exit.
    static constexpr float ENTER_DISTANCE = 0.001f;
    static constexpr float STAY_DISTANCE = 0.02f;
    // A trigger or kinematic body that has not moved for this long sleeps:
    // Bullet skips the contacts between two sleeping objects, so what rests
    // inside a resting trigger stays inside without being checked again.
    // Moving it (or changing its layer) wakes it.
    static constexpr float REST_SECONDS = 2.f;

    static PhysicsWorld& Instance();

    btDiscreteDynamicsWorld& Bullet();
    void Step(float dt);
    void Flush();
    // Pushes moved transforms and layer changes into the world; `elapsed`
    // (a step's length) ages the resting triggers.
    void SyncInputs(float elapsed = 0.f);
    // Everything leaves the world and the Bullet world is dropped; settings
    // return to their defaults.
    void Reset();

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkDirty(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void MarkDirty(Rigidbody& rb);
    void SwitchKind(Rigidbody& rb);
    void RefreshGravity(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void MarkDirty(Joint& j);

    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
    Rigidbody* BodyOf(const btCollisionObject* o) const;
    // Ray length from `origin` that leaves every object behind.
    float Reach(const Vector3& origin) const;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool v) { _queriesHitTriggers = v; }
    int LayerMask(int layer) const { return layer >= 0 && layer < 32 ? static_cast<int>(_matrix[static_cast<size_t>(layer)]) : 0; }
    void SetLayerCollision(int a, int b, bool collide);
    void SetFocus(const Vector3& point, const Vector3& forward, float behind);
    void ClearFocus() { _hasFocus = false; }

    // Collider pose in the world: its centre and its object's rotation.
    static btTransform ColliderPose(const Collider& c);

private:
    PhysicsWorld() = default;
    struct Filter;
    struct Pair {
        uint64_t a = 0, b = 0; // instance ids, a < b
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        bool trigger = false;
        bool announced = false; // enter delivered
        std::vector<ContactPoint> points; // from ca's side; kept for new pairs only
    };
    struct PairEvent {
        uint64_t a, b;
        Ref<Collider> ca, cb;
        bool trigger;
    };
    static void TickCallback(btDynamicsWorld* world, btScalar step);
    void Gather();
    void Consider(Collider* c0, Collider* c1, const btPersistentManifold& m, int point, bool swapped);
    void Dispatch();
    void Deliver(Collider& self, Collider& other, const PairEvent& e, bool enter, const Pair* pair, bool selfIsA);
    Pair* FindPair(uint64_t a, uint64_t b);
    void ResolveCollider(Collider& c);
    void BuildStandalone(Collider& c);
    void BuildBody(Rigidbody& rb);
    // A kinematic body of one aligned collider that changed scale: a new
    // shape in place, without leaving the world. False when it needs a rebuild.
    bool Rescale(Rigidbody& rb);
    void RestBehindFocus();
    void ApplyKind(Rigidbody& rb);
    void BuildJoint(Joint& j);
    void DetachJoints(Rigidbody& rb);
    void AddToWorld(btCollisionObject& o, int layer);
    void RefreshFilter(btCollisionObject& o, int layer);
    Rigidbody* FindBody(const Collider& c) const;
    template <class T> static void Push(std::vector<T*>& v, T& item);
    template <class T> static void Pop(std::vector<T*>& v, T& item);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<Filter> _filter;

    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<Joint*> _joints;
    std::vector<Collider*> _dirtyColliders;
    std::vector<Rigidbody*> _dirtyBodies;
    std::vector<Joint*> _dirtyJoints;
    std::vector<Pair> _current;  // sorted by (a, b)
    std::vector<Pair> _gathered;
    std::vector<std::pair<int, Rigidbody*>> _writeOrder;

    bool _stepping = false;
    Vector3 _gravity{0.f, -9.81f, 0.f};
    bool _queriesHitTriggers = true;
    bool _hasFocus = false;
    Vector3 _focusPoint{0.f}, _focusForward{0.f, 0.f, 1.f};
    float _focusBehind = 0.f;
    std::array<uint32_t, 32> _matrix = AllLayers();
    static std::array<uint32_t, 32> AllLayers() {
        std::array<uint32_t, 32> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }
};

} // namespace engine
