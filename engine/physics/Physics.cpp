/*
 * Answers ray and overlap queries against the Bullet world and passes settings and stepping on to
 * PhysicsWorld. A query first flushes pending changes and then syncs inputs, so it sees the scene
 * as it stands now. Bullet then calls a collector, whose needsCollision filters objects by layer
 * and trigger flag and whose addSingleResult maps hits back to colliders. The results are sorted
 * at the end, because Bullet reports them in no useful order.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Ignore matches neither test and gives false, whatever the global setting is.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Instance().QueriesHitTriggers());
}

bool Accepts(const btCollisionObject* o, int layerMask, bool triggers) {
    // A negative index marks an object queries must not report. It has to be tested before the
    // flags, because -1 has every bit set and would look like a trigger.
    if (!o || o->getUserIndex2() < 0) return false;
    if (!triggers && (o->getUserIndex2() & PhysicsWorld::FLAG_TRIGGER)) return false;
    const btBroadphaseProxy* h = o->getBroadphaseHandle();
    // The filter group holds the object's layer bit: group 8 (layer 3) passes a mask of 12 but not
    // one of 4. An object without a broadphase handle is not in the world.
    return h && (h->m_collisionFilterGroup & layerMask) != 0;
}

// Child shape index of a hit on a compound body (-1 otherwise).
int ChildIndex(const btCollisionWorld::LocalRayResult& r) {
    // For compound shapes Bullet's ray test puts the child's index into m_triangleIndex.
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

struct RayQuery {
    btVector3 from, to;
    int layerMask;
    bool triggers;
};

// Collects either the nearest hit or all of them. The fraction returned from addSingleResult tells
// Bullet how far along the ray to go on looking, so the two modes differ mainly in that value.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayQuery q;
    bool all;
    std::vector<RaycastHit> hits;
    RayCollector(const RayQuery& query, bool everything) : q(query), all(everything) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), q.layerMask, q.triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        PhysicsWorld& w = PhysicsWorld::Instance();
        Collider* c = w.ColliderOf(r.m_collisionObject, ChildIndex(r));
        // Leaves the ray at its current length, so an object with no collider does not hide what
        // lies behind it.
        if (!c) return m_closestHitFraction;
        RaycastHit hit;
        // A local normal needs only the object's rotation; applying the whole transform would add
        // its position.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at the start to 1 at the end: 0.25 on a ray of length 10 is a
        // hit at distance 2.5.
        hit.point = FromBt(q.from.lerp(q.to, r.m_hitFraction));
        hit.normal = Vec3::Normalized(FromBt(n));
        hit.distance = (q.to - q.from).length() * r.m_hitFraction;
        hit.collider = c;
        // AttachedRigidbody flushes the world for a dirty collider, which must not happen in
        // mid-query; Cast has flushed beforehand.
        hit.rigidbody = c->AttachedRigidbody();
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction; // keep looking
        }
        // Shortening the ray to this hit makes Bullet skip anything further away, so the last hit
        // stored is the nearest.
        hits.assign(1, hit);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Shared by all the raycasts. The direction may have any length, since it is normalised, and
// maxDistance is in world units.
std::vector<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, bool all) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.Bullet();
    w.Flush();
    w.SyncInputs();
    Vector3 dir = Vec3::Normalized(direction);
    // Written as a negated comparison so that a NaN distance is turned away as well.
    if (dir == Vector3(0.f) || !(maxDistance > 0.f)) return {};
    // An infinite length would spoil the end point, as 0 times infinity is NaN for a ray along an
    // axis; the world supplies a finite reach instead.
    float length = std::isfinite(maxDistance) ? maxDistance : w.Reach(origin);
    if (!(length > 0.f)) return {};
    RayQuery q{ToBt(origin), ToBt(origin + dir * length), layerMask, HitTriggers(triggers)};
    RayCollector cb(q, all);
    w.Bullet().rayTest(q.from, q.to, cb);
    // Stable, so hits at equal distance keep the order in which Bullet reported them.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The vector is a member of a local, which a plain return would copy.
    return std::move(cb.hits);
}

// Gathers what touches a probe object. One pair can give several contact points, so a collider may
// be found more than once and the caller has to remove duplicates.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    int layerMask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != probe && Accepts(o, layerMask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points across a small gap, with a positive distance. Exactly
        // touching (0) counts as an overlap.
        if (cp.getDistance() > 0.f) return 0.f;
        // Bullet may hand over the pair in either order, so the probe's side is looked up before
        // choosing the other object and its child index.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = probeFirst ? index1 : index0;
        if (Collider* c = PhysicsWorld::Instance().ColliderOf(other, child)) found.push_back(c);
        return 0.f;
    }
};

} // namespace

// A hit that was never filled in gives null.
Transform* RaycastHit::GetTransform() const {
    if (rigidbody) return &rigidbody->GetTransform();
    return collider ? &collider->GetTransform() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                      QueryTriggerInteraction triggers) {
    auto hits = Cast(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    // Written only on success: after a miss the caller's struct keeps its old contents.
    if (hit) *hit = hits.front();
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, int layerMask) {
    return Raycast(origin, direction, INFINITE_DISTANCE, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return Cast(origin, direction, maxDistance, layerMask, triggers, true);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    btDiscreteDynamicsWorld& bullet = w.Bullet();
    w.Flush();
    w.SyncInputs();
    // Rejects negative and NaN radii. Zero is allowed and becomes a tiny sphere below, which makes
    // it a point test.
    if (!(radius >= 0.f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    // Keeps the probe itself out of anything that goes through Accepts.
    probe.setUserIndex2(-1);
    OverlapCollector cb;
    cb.layerMask = layerMask;
    cb.triggers = HitTriggers(triggers);
    cb.probe = &probe;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    bullet.contactTest(&probe, cb);
    auto& f = cb.found;
    // Sorting by ID gives a repeatable order and also brings duplicates together, which
    // std::unique needs as it drops only neighbours.
    std::sort(f.begin(), f.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    f.erase(std::unique(f.begin(), f.end()), f.end());
    return std::move(f);
}

Vector3 Physics::Gravity() { return PhysicsWorld::Instance().Gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Instance().SetGravity(g); }
bool Physics::QueriesHitTriggers() { return PhysicsWorld::Instance().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Instance().SetQueriesHitTriggers(hit); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores which layers collide, the opposite of ignoring, hence the negation.
    PhysicsWorld::Instance().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A clear bit means the pair is ignored. The mask with 31 keeps the shift in range, so layer
    // 33 would read bit 1.
    return (PhysicsWorld::Instance().LayerMask(layer1) & (1 << (layer2 & 31))) == 0;
}

int Physics::GetLayerCollisionMask(int layer) { return PhysicsWorld::Instance().LayerMask(layer); }

void Physics::SetFocus(const Vector3& point, const Vector3& forward, float behind) {
    PhysicsWorld::Instance().SetFocus(point, forward, behind);
}
void Physics::ClearFocus() { PhysicsWorld::Instance().ClearFocus(); }

// Each setting is applied as soon as it has been checked, so an error leaves the earlier ones in
// force. The JSON object iterates in key order: a bad layer pair comes after gravity is set and
// before queriesHitTriggers is read.
void Physics::ApplySettings(const nlohmann::json& settings, const std::string& file) {
    // Throws on every call, so the code after a failed check can rely on a valid value. A message
    // reads like "physics.json at /gravity: expected an array of 3 numbers".
    auto fail = [&](const std::string& where, const std::string& what) {
        throw DataError(file + " at " + where + ": " + what);
    };
    if (!settings.is_object()) fail("/", "expected an object");
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string where = "/" + it.key();
        const nlohmann::json& v = it.value();
        if (it.key() == "gravity") {
            // The array and size tests come first, so the elements are indexed only when there are
            // three.
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                fail(where, "expected an array of 3 numbers");
            SetGravity({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        } else if (it.key() == "queriesHitTriggers") {
            if (!v.is_boolean()) fail(where, "expected a boolean");
            SetQueriesHitTriggers(v.get<bool>());
        } else if (it.key() == "ignoreLayerCollisions") {
            if (!v.is_array()) fail(where, "expected an array of layer name pairs");
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string at = where + "/" + std::to_string(i);
                const nlohmann::json& pair = v[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                    fail(at, "expected two layer names");
                int a = Layers::NameToLayer(pair[0].get<std::string>());
                int b = Layers::NameToLayer(pair[1].get<std::string>());
                // The path names the faulty half of the pair, such as /ignoreLayerCollisions/2/0
                // for the first name of the third pair.
                if (a < 0) fail(at + "/0", "unknown layer \"" + pair[0].get<std::string>() + "\"");
                if (b < 0) fail(at + "/1", "unknown layer \"" + pair[1].get<std::string>() + "\"");
                IgnoreLayerCollision(a, b);
            }
        } else {
            fail(where, "unknown setting");
        }
    }
}

void Physics::Simulate(float step) { PhysicsWorld::Instance().Step(step); }

// Runs the same preparation as a query, in the same order, but without casting anything or
// advancing time.
void Physics::SyncTransforms() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.Bullet();
    w.Flush();
    w.SyncInputs();
}

} // namespace engine
