/*
 * Keeps a Bullet dynamics world in step with the registered Collider, Rigidbody and Joint
 * components. Adding or changing a component only queues it as dirty; Flush later builds the
 * Bullet objects in the order colliders, bodies, joints, since each stage can queue work for the
 * next. Step flushes, copies moved transforms and layers in, runs one Bullet tick that records
 * touching pairs, writes poses back and then delivers contact callbacks from the difference with
 * the previous pairs. Bullet holds raw pointers to shapes, bodies and components, so everything is
 * taken out of the world before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Shapes are built from the magnitude of the scale only, so a mirrored object with scale (-2, 1,
// 1) gets the shape of (2, 1, 1).
Vector3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

bool SameScale(const Vector3& a, const Vector3& b) {
    // An absolute tolerance per axis: rounding noise in a recomputed world scale must not count as
    // a resize, because a resize costs a new shape.
    Vector3 d = glm::abs(a - b);
    return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

// Keeps the order of the remaining items and does nothing when the item is absent. Only the first
// match goes, which is enough for the dirty queues because the _dirty flag lets a pointer in once.
template <class T> void EraseFrom(std::vector<T*>& v, T* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}

bool ComponentLive(Component& c) {
    // Asked again right before each callback, since an earlier callback in the same delivery may
    // have destroyed this component.
    if (!c.IsAlive() || c.IsDestroyPending() || !c.HasAwoken()) return false;
    // Behaviours switched off by their own switch still hear contacts (the
    // usual rule); components already taken down with their object do not.
    return c.IsLive() || !c.IsEnabledSelf();
}

// Whether `part` is `owner` or below it in the hierarchy.
bool IsPartOf(const Transform* part, const Transform* owner) {
    // The walk starts at the part itself, so an object counts as part of itself.
    for (const Transform* t = part; t; t = t->Parent())
        if (t == owner) return true;
    return false;
}

// A trigger's own parts: what lies below the body it moves with, or below its
// own object when it has none (an obstacle's trigger and the crates, cans or
// bones under it).
bool SensesOwnPart(const btCollisionObject& trigger, const btCollisionObject& other) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    // Triggers get a collision object of their own, never a place in a compound, so no child index
    // is needed here.
    const Collider* c = w.ColliderOf(&trigger, -1);
    if (!c) return false;
    const Rigidbody* carrier = w.BodyOf(&trigger);
    const Transform* owner = carrier ? &carrier->GetTransform() : &c->GetTransform();
    // The other side is judged by its body's transform if it has one, otherwise by its collider's.
    // A trigger carried by a body therefore also ignores that same body, because part and owner
    // are then one transform.
    const Rigidbody* body = w.BodyOf(&other);
    const Transform* part = body ? &body->GetTransform() : nullptr;
    if (!part) {
        const Collider* oc = w.ColliderOf(&other, -1);
        part = oc ? &oc->GetTransform() : nullptr;
    }
    return part && IsPartOf(part, owner);
}

} // namespace

// Layer matrix, then the pairing rules: a trigger needs a rigid body on at
// least one side and never senses its own parts; a physical contact needs a
// dynamic body on one side; a body's own triggers never pair with it.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    // Bullet asks this when a pair is created in the pair cache, not on each step. A change to a
    // layer, a flag or the matrix reaches existing pairs only once the proxy is refreshed or the
    // object is added again.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return true;
        int f0 = o0->getUserIndex2(), f1 = o1->getUserIndex2();
        // Bullet's default for this index is -1, while objects built here carry flag bits of zero
        // or more.
        if (f0 < 0 || f1 < 0) return true; // not one of ours (query shapes)
        // The OR tells whether either side has a flag. A bodiless trigger against a static wall
        // lacks FLAG_HAS_BODY and is rejected; the same trigger carried by a body is accepted.
        int both = f0 | f1;
        if (both & FLAG_TRIGGER) {
            if (!(both & FLAG_HAS_BODY)) return false;
            if ((f0 & FLAG_TRIGGER) && SensesOwnPart(*o0, *o1)) return false;
            if ((f1 & FLAG_TRIGGER) && SensesOwnPart(*o1, *o0)) return false;
        } else if (!(both & FLAG_DYNAMIC)) {
            return false;
        }
        // Two objects without a body both give null, which must not count as sharing one, hence
        // the test of b0 first.
        PhysicsWorld& w = PhysicsWorld::Instance();
        Rigidbody* b0 = w.BodyOf(o0);
        return !b0 || b0 != w.BodyOf(o1);
    }
};

// Registration lists keep each member's index for constant-time removal
// (the last member takes the gap: the order depends only on the sequence of
// additions and removals, so equal runs step alike).
template <class T> void PhysicsWorld::Push(std::vector<T*>& v, T& item) {
    item._index = v.size();
    v.push_back(&item);
}
template <class T> void PhysicsWorld::Pop(std::vector<T*>& v, T& item) {
    // An item that is not in the list has the index SIZE_MAX or a slot that holds something else,
    // so removing it twice does no harm.
    if (item._index >= v.size() || v[item._index] != &item) return;
    // Removing A from [A, B, C] leaves [C, B]. When the item is itself the last one, the writes
    // below hit its own slot, so its index may be set to SIZE_MAX only at the end.
    T* last = v.back();
    v[item._index] = last;
    last->_index = item._index;
    v.pop_back();
    item._index = SIZE_MAX;
}

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: components torn down at exit still reach it.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

// Builds the world on first use, so settings made earlier are just stored and picked up here. The
// world keeps raw pointers to the four helper objects, which must outlive it.
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    if (!_world) {
        _config = std::make_unique<btDefaultCollisionConfiguration>();
        _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                           _config.get());
        _world->setGravity(ToBt(_gravity));
        // Only awake objects get new bounds each step; whatever game code
        // moves gets them at once in SyncInputs, so resting shelves and
        // settled products cost nothing.
        _world->setForceUpdateAllAabbs(false);
        _filter = std::make_unique<Filter>();
        _world->getPairCache()->setOverlapFilterCallback(_filter.get());
        // The last argument selects the call after the tick, when the contacts of that tick are
        // known.
        _world->setInternalTickCallback(&PhysicsWorld::TickCallback, this, false);
    }
    return *_world;
}

void PhysicsWorld::Reset() {
    // Constraints go first because they refer to bodies, and all objects leave the world before
    // the loops below free them.
    if (_world) {
        for (Joint* j : _joints)
            if (j->_constraint) _world->removeConstraint(j->_constraint.get());
        for (Rigidbody* rb : _bodies)
            if (rb->_body && rb->_body->isInWorld()) _world->removeRigidBody(rb->_body.get());
        for (Collider* c : _colliders)
            if (c->_object) _world->removeCollisionObject(c->_object.get());
    }
    // The components themselves live on, so their flags and indices return to the unregistered
    // state and they can be added again later. No exit callbacks are sent for pairs that were
    // touching.
    for (Joint* j : _joints) {
        j->_constraint.reset();
        j->_registered = j->_dirty = false;
        j->_index = SIZE_MAX;
    }
    for (Rigidbody* rb : _bodies) {
        rb->_body.reset();
        rb->_ownShape.reset();
        rb->_colliders.clear();
        rb->_registered = rb->_dirty = false;
        rb->_index = SIZE_MAX;
    }
    for (Collider* c : _colliders) {
        c->_object.reset();
        c->_shape.reset();
        c->_owner = c->_attached = nullptr;
        c->_registered = c->_dirty = false;
        c->_index = SIZE_MAX;
    }
    _joints.clear();
    _bodies.clear();
    _colliders.clear();
    _dirtyColliders.clear();
    _dirtyBodies.clear();
    _dirtyJoints.clear();
    _current.clear();
    _gathered.clear();
    // The world is freed before the filter, solver, broadphase, dispatcher and configuration it
    // points to, in the reverse order of their creation.
    _world.reset();
    _filter.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
    // Gravity and the layer matrix fall back to these values, so game settings have to be applied
    // again after a reset.
    _gravity = {0.f, -9.81f, 0.f};
    _queriesHitTriggers = true;
    _matrix = AllLayers();
    _hasFocus = false;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._registered) return;
    c._registered = true;
    Push(_colliders, c);
    MarkDirty(c);
}

// An unregistered collider is ignored, and the flag keeps one that changes several times between
// flushes in the queue once.
void PhysicsWorld::MarkDirty(Collider& c) {
    if (!c._registered || c._dirty) return;
    c._dirty = true;
    _dirtyColliders.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c._registered) return;
    c._registered = false;
    Pop(_colliders, c);
    // The queue holds raw pointers, so a collider that leaves must not stay in it until the next
    // Flush.
    if (c._dirty) {
        EraseFrom(_dirtyColliders, &c);
        c._dirty = false;
    }
    if (c._object) {
        if (_world) _world->removeCollisionObject(c._object.get());
        c._object.reset();
    }
    if (Rigidbody* owner = c._owner) {
        EraseFrom(owner->_colliders, &c);
        c._owner = nullptr;
        // At once: the body's shape still points at this collider's.
        if (owner->_registered && owner->_body) BuildBody(*owner);
        else MarkDirty(*owner);
    }
    // Its contacts end now; exits go out for triggers that had entered.
    std::vector<PairEvent> exits;
    // The predicate collects the exits while it filters, but they are delivered only after the
    // erase, since callbacks may change _current themselves. Solid pairs end silently, as do
    // triggers whose enter was never announced. The survivors keep their sorted order, which
    // FindPair needs.
    auto keep = std::remove_if(_current.begin(), _current.end(), [&](const Pair& p) {
        if (p.ca != &c && p.cb != &c) return false;
        if (p.trigger && p.announced) exits.push_back({p.a, p.b, Ref<Collider>(p.ca), Ref<Collider>(p.cb), true});
        return true;
    });
    _current.erase(keep, _current.end());
    for (const PairEvent& e : exits) {
        // Both references are tested again before the second call because the first may have
        // destroyed either collider.
        if (e.ca && e.cb) Deliver(*e.ca, *e.cb, e, false, nullptr, true);
        if (e.ca && e.cb) Deliver(*e.cb, *e.ca, e, false, nullptr, false);
    }
    // Cleared only after the exits, because Deliver uses _attached to reach the components on the
    // carrying body. The shape can go now that neither a collision object nor the rebuilt body
    // uses it.
    c._attached = nullptr;
    c._shape.reset();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._registered) return;
    rb._registered = true;
    Push(_bodies, rb);
    MarkDirty(rb);
    // Colliders below now belong to this body.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>(true)) MarkDirty(*c);
}

void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    if (!rb._registered || rb._dirty) return;
    rb._dirty = true;
    _dirtyBodies.push_back(&rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb._registered) return;
    // Constraints point at the Bullet body, so they must be gone before it is. The joints stay
    // queued; if the body is still missing at the next Flush, BuildJoint leaves them without a
    // constraint.
    DetachJoints(rb);
    rb._registered = false;
    Pop(_bodies, rb);
    if (rb._dirty) {
        EraseFrom(_dirtyBodies, &rb);
        rb._dirty = false;
    }
    if (rb._body) {
        // The velocities are kept on the component, and BuildBody gives them to the new Bullet
        // body if this one is registered again.
        rb._velocity = FromBt(rb._body->getLinearVelocity());
        rb._angularVelocity = FromBt(rb._body->getAngularVelocity());
        if (_world && rb._body->isInWorld()) _world->removeRigidBody(rb._body.get());
        rb._body.reset();
    }
    rb._ownShape.reset();
    // _owner covers only the solid colliders that make up the body's shape. Triggers carried by
    // the body are found through _attached in the loop below.
    for (Collider* c : rb._colliders) c->_owner = nullptr;
    rb._colliders.clear();
    // Its colliders become static geometry (or join a body further up).
    for (Collider* c : _colliders)
        if (c->_attached == &rb) {
            // The body is already unregistered here, so when these colliders are resolved FindBody
            // passes over it and looks further up.
            c->_attached = nullptr;
            MarkDirty(*c);
        }
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j._registered) return;
    j._registered = true;
    Push(_joints, j);
    MarkDirty(j);
}

void PhysicsWorld::MarkDirty(Joint& j) {
    if (!j._registered || j._dirty) return;
    j._dirty = true;
    _dirtyJoints.push_back(&j);
}

// Takes the joint out of the list, the queue and the Bullet world; it may have no constraint yet
// if it was never built or one of its bodies was missing.
void PhysicsWorld::RemoveJoint(Joint& j) {
    if (!j._registered) return;
    j._registered = false;
    Pop(_joints, j);
    if (j._dirty) {
        EraseFrom(_dirtyJoints, &j);
        j._dirty = false;
    }
    if (j._constraint) {
        if (_world) _world->removeConstraint(j._constraint.get());
        j._constraint.reset();
    }
}

void PhysicsWorld::DetachJoints(Rigidbody& rb) {
    for (Joint* j : _joints) {
        if (!j->_constraint) continue;
        // A joint concerns this body either by sitting on the same object or by naming it as the
        // connected end. Queueing it adds to _dirtyJoints only, so the list being walked does not
        // change.
        Rigidbody* own = j->GetGameObject().GetComponent<Rigidbody>();
        if (own != &rb && j->_connectedBody.Raw() != &rb) continue;
        if (_world) _world->removeConstraint(j->_constraint.get());
        j->_constraint.reset();
        MarkDirty(*j);
    }
}

// ---------------------------------------------------------------- building

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    // The nearest registered body wins, starting at the collider's own object. Bodies that are not
    // registered are skipped, so a collider can belong to one higher up.
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->_registered) return rb;
    return nullptr;
}

btTransform PhysicsWorld::ColliderPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    // The object's origin is the collider's centre, not its transform's position, because Bullet
    // places a shape around the origin.
    return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.LocalCenter())));
}

void PhysicsWorld::AddToWorld(btCollisionObject& o, int layer) {
    // The mask keeps the shift within 0 to 31: layer 3 gives bit 3, and a layer of 33 would wrap
    // to bit 1.
    int group = static_cast<int>(1u << (layer & 31));
    // Rigid bodies need their own call, otherwise the dynamics world would detect contacts for
    // them but not simulate them.
    if (auto* body = btRigidBody::upcast(&o)) _world->addRigidBody(body, group, LayerMask(layer));
    else _world->addCollisionObject(&o, group, LayerMask(layer));
}

void PhysicsWorld::RefreshFilter(btCollisionObject& o, int layer) {
    btBroadphaseProxy* h = o.getBroadphaseHandle();
    if (!h) return;
    // Group and mask are written to the old proxy first because the refresh below reads them from
    // it. The refresh destroys that proxy and makes a new one, so h must not be used afterwards.
    h->m_collisionFilterGroup = static_cast<int>(1u << (layer & 31));
    h->m_collisionFilterMask = LayerMask(layer);
    _world->refreshBroadphaseProxy(&o);
    // Its pairs are made anew: they must be checked at least once.
    o.activate(true);
    // Restarting the rest timer keeps SyncInputs from putting the object back to sleep before its
    // new pairs have been checked.
    if (o.getUserIndex() == OWNER_COLLIDER) static_cast<Collider*>(o.getUserPointer())->_stillTime = 0.f;
    if (o.getUserIndex() == OWNER_BODY) static_cast<Rigidbody*>(o.getUserPointer())->_stillTime = 0.f;
}

void PhysicsWorld::Flush() {
    // With nothing queued this returns before Bullet() is called, so an unused world is not
    // created.
    if (_dirtyColliders.empty() && _dirtyBodies.empty() && _dirtyJoints.empty()) return;
    Bullet();
    // The loops go by index and read the size afresh because building can append to the queues.
    // Colliders come first since resolving them queues bodies, and bodies before joints since
    // building a body queues its joints.
    for (size_t i = 0; i < _dirtyColliders.size(); ++i) {
        Collider* c = _dirtyColliders[i];
        // The flag is cleared before the work, so a change made during it can queue the item
        // again.
        c->_dirty = false;
        ResolveCollider(*c);
    }
    _dirtyColliders.clear();
    for (size_t i = 0; i < _dirtyBodies.size(); ++i) {
        Rigidbody* rb = _dirtyBodies[i];
        rb->_dirty = false;
        BuildBody(*rb);
    }
    _dirtyBodies.clear();
    for (size_t i = 0; i < _dirtyJoints.size(); ++i) {
        Joint* j = _dirtyJoints[i];
        j->_dirty = false;
        BuildJoint(*j);
    }
    _dirtyJoints.clear();
}

// Decides which of two forms a collider takes: a solid one with a body above it becomes part of
// that body's shape, while a trigger or a collider without a body gets a collision object of its
// own.
void PhysicsWorld::ResolveCollider(Collider& c) {
    Rigidbody* rb = FindBody(c);
    c._attached = rb;
    if (!c._isTrigger && rb) {
        // The collider may have stood alone before; leaving that object in the world would make it
        // collide twice.
        if (c._object) {
            _world->removeCollisionObject(c._object.get());
            c._object.reset();
        }
        if (c._owner != rb) {
            if (c._owner) {
                EraseFrom(c._owner->_colliders, &c);
                MarkDirty(*c._owner);
            }
            rb->_colliders.push_back(&c);
            c._owner = rb;
        }
        // Queued even when the owner is the same, because the collider's size or centre may have
        // changed and only BuildBody makes the new shape.
        MarkDirty(*rb);
        return;
    }
    if (c._owner) {
        Rigidbody* old = c._owner;
        EraseFrom(old->_colliders, &c);
        c._owner = nullptr;
        // The old body still holds this shape: rebuild it before replacing the shape.
        if (old->_body) BuildBody(*old);
    }
    BuildStandalone(c);
}

void PhysicsWorld::BuildStandalone(Collider& c) {
    // Out of the world first: assigning the new shape below frees the one Bullet has been using.
    if (c._object) _world->removeCollisionObject(c._object.get());
    const Transform& t = c.GetTransform();
    c._scale = AbsScale(t);
    c._shape = c.CreateShape(c._scale);
    // A collider that yields no shape has no object, and SyncInputs then passes over it. It gets
    // another chance only when it is marked dirty again.
    if (!c._shape) {
        c._object.reset();
        return;
    }
    if (!c._object) c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c._object;
    o.setCollisionShape(c._shape.get());
    o.setWorldTransform(ColliderPose(c));
    o.setFriction(0.6f);
    o.setUserPointer(&c);
    o.setUserIndex(OWNER_COLLIDER);
    // The pairing filter reads these flags. A solid collider always gets 0 here, because
    // ResolveCollider folds solid ones with a body into that body's shape.
    o.setUserIndex2((c._isTrigger ? FLAG_TRIGGER : 0) | (c._attached ? FLAG_HAS_BODY : 0));
    if (c._isTrigger) {
        // Awake until it has rested a while (SyncInputs), so whatever is
        // inside it now is seen at least once.
        o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(ACTIVE_TAG);
        c._stillTime = 0.f;
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet skips pairs in which both sides are inactive, so a sleeping static object is
        // tested only against things that are awake.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    // Version and layer are remembered as of this build, so SyncInputs reacts only to later
    // changes.
    c._version = t.Version();
    c._layer = c.GetGameObject().Layer();
    AddToWorld(o, c._layer);
}

void PhysicsWorld::BuildBody(Rigidbody& rb) {
    if (!rb._registered) return;
    btDiscreteDynamicsWorld& w = Bullet();
    if (rb._body && rb._body->isInWorld()) {
        // The constraints must be dropped while the body is still in place; they are rebuilt later
        // against its new centre of mass.
        DetachJoints(rb);
        w.removeRigidBody(rb._body.get());
    }
    const Transform& t = rb.GetTransform();
    const Vector3 pos = t.Position();
    const Quaternion rot = t.Rotation();
    const Quaternion inv = glm::inverse(rot);

    // The pose of one collider in the body's frame. Offsets are world lengths turned by the
    // inverse rotation, so the body's scale is already contained in them.
    struct Part {
        Collider* c;
        Vector3 p;
        Quaternion q;
    };
    std::vector<Part> parts;
    Vector3 weighted(0.f);
    float total = 0.f;
    for (Collider* c : rb._colliders) {
        const Transform& ct = c->GetTransform();
        c->_scale = AbsScale(ct);
        c->_shape = c->CreateShape(c->_scale);
        if (!c->_shape) continue;
        Part part{c, inv * (ct.TransformPoint(c->LocalCenter()) - pos), glm::normalize(inv * ct.Rotation())};
        // Each collider weighs in by its scaled volume. The floor keeps the total above zero when
        // a collider is flat.
        float v = std::max(c->Volume() * c->_scale.x * c->_scale.y * c->_scale.z, 1e-6f);
        weighted += part.p * v;
        total += v;
        parts.push_back(part);
    }
    // The volume-weighted mean of the centres: volumes 1 at x = 0 and 3 at x = 4 give (0 * 1 + 4 *
    // 3) / 4 = 3. Without parts the mass sits at the transform's origin.
    rb._com = parts.empty() ? Vector3(0.f) : weighted / total;
    rb._parts.clear();
    btCollisionShape* shape = nullptr;
    rb._ownShape.reset();
    rb._compound = false;
    if (parts.empty()) {
        // Bullet needs some shape on every body. With the empty one the body still moves but
        // touches nothing.
        rb._ownShape = std::make_unique<btEmptyShape>();
        shape = rb._ownShape.get();
    } else if (parts.size() == 1 && std::fabs(parts[0].q.w) > 0.99999f) {
        // One collider aligned with the body: the shape itself, centred on the mass.
        shape = parts[0].c->_shape.get();
        // There is no child offset in this form, so the body's origin must be the collider's
        // centre. The test on w allows a tilt of about half a degree, since w is the cosine of
        // half the angle; the absolute value is needed because q and -q are the same rotation.
        rb._com = parts[0].p;
        rb._parts.push_back(parts[0].c);
    } else {
        // The first argument turns on the bounding tree over the children, here only from five
        // parts on.
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 4, static_cast<int>(parts.size()));
        for (const Part& p : parts) {
            // Children are placed relative to the centre of mass. In the example with the centre
            // at x = 3, the parts at 0 and 4 land at -3 and 1.
            compound->addChildShape(btTransform(ToBt(p.q), ToBt(p.p - rb._com)), p.c->_shape.get());
            // _parts must stay in the order of the compound's children, because ColliderOf turns
            // Bullet's child index straight into an index here.
            rb._parts.push_back(p.c);
        }
        rb._compound = true;
        shape = compound.get();
        // The body owns the compound, but the child shapes still belong to their colliders.
        rb._ownShape = std::move(compound);
    }

    if (!rb._body) {
        // The mass of zero is only a placeholder; ApplyKind sets mass and inertia for new and
        // reused bodies alike.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape, btVector3(0, 0, 0));
        info.m_friction = 0.6f;
        info.m_restitution = 0.f;
        rb._body = std::make_unique<btRigidBody>(info);
        rb._body->setLinearVelocity(ToBt(rb._velocity));
        rb._body->setAngularVelocity(ToBt(rb._angularVelocity));
    } else {
        rb._body->setCollisionShape(shape);
    }
    btRigidBody& body = *rb._body;
    // Bullet's origin is the centre of mass, so the offset is turned into world space and added;
    // Step subtracts it again when it writes poses back.
    btTransform pose(ToBt(rot), ToBt(pos + rot * rb._com));
    body.setWorldTransform(pose);
    // Both poses are set together, otherwise Bullet would read the difference as motion of a
    // kinematic body.
    body.setInterpolationWorldTransform(pose);
    body.setUserPointer(&rb);
    body.setUserIndex(OWNER_BODY);
    // Needs the new shape and _parts for the inertia, and must run before the body is added, since
    // Bullet sorts bodies by kind at that moment.
    ApplyKind(rb);
    rb.ApplyDamping();
    rb.ApplyFactors();
    body.setSleepingThresholds(rb._sleepLinear, rb._sleepAngular);
    rb._version = t.Version();
    rb._scale = AbsScale(t);
    rb._layer = rb.GetGameObject().Layer();
    AddToWorld(body, rb._layer);
    // After adding, because Bullet may give the body the world's gravity when it enters.
    RefreshGravity(rb);
    // Also catches joints that have no constraint yet because this body was missing when they were
    // last built.
    for (Joint* j : _joints)
        if (j->GetGameObject().GetComponent<Rigidbody>() == &rb || j->_connectedBody.Raw() == &rb) MarkDirty(*j);
}

bool PhysicsWorld::Rescale(Rigidbody& rb) {
    // A shortcut for a kinematic body whose only collider sits on its own object. It swaps the
    // shape without leaving the world or detaching joints; in other cases false sends the caller
    // to BuildBody.
    if (!rb._isKinematic || rb._compound || rb._parts.size() != 1 || rb._colliders.size() != 1) return false;
    Collider& c = *rb._parts[0];
    const Transform& ct = c.GetTransform();
    const Transform& t = rb.GetTransform();
    if (&ct != &t) return false;
    std::unique_ptr<btCollisionShape> shape = c.CreateShape(AbsScale(ct));
    if (!shape) return false;
    // Same kind of shape, so the pairs' algorithms stay valid.
    rb._body->setCollisionShape(shape.get());
    // This frees the old shape, so the body must already point at the new one.
    c._shape = std::move(shape);
    c._scale = AbsScale(ct);
    rb._scale = AbsScale(t);
    // The offset is in world lengths and grows with the scale. The caller computes the new pose
    // from it right afterwards.
    rb._com = glm::inverse(t.Rotation()) * (ct.TransformPoint(c.LocalCenter()) - t.Position());
    return true;
}

void PhysicsWorld::SetFocus(const Vector3& point, const Vector3& forward, float behind) {
    Vector3 f = Vec3::Normalized(forward);
    // A direction without length cannot define a side, so the previous focus stays in force.
    if (f == Vector3(0.f)) return;
    _hasFocus = true;
    _focusPoint = point;
    _focusForward = f;
    // A negative distance counts as zero, which puts the limit at the focus point itself.
    _focusBehind = std::max(behind, 0.f);
}

void PhysicsWorld::RestBehindFocus() {
    if (!_hasFocus) return;
    for (Rigidbody* rb : _bodies) {
        btRigidBody* body = rb->_body.get();
        if (!body || rb->_isKinematic || !body->isActive()) continue;
        // The dot product is the signed distance along the view direction. With a limit of 5, a
        // body at -6 is put to rest and one at -4 goes on moving; exactly -5 rests too.
        if (glm::dot(FromBt(body->getCenterOfMassPosition()) - _focusPoint, _focusForward) > -_focusBehind) continue;
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::ApplyKind(Rigidbody& rb) {
    btRigidBody& body = *rb._body;
    // Both kind flags are cleared first, so a body that changes kind does not keep the old one.
    // Both callers run this while the body is out of the world.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb._isKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Asleep once it has not moved for REST_SECONDS; awake again when
        // game code moves it (SyncInputs).
        body.forceActivationState(ACTIVE_TAG);
        rb._stillTime = 0.f;
        body.setUserIndex2(FLAG_HAS_BODY);
    } else {
        body.setCollisionFlags(flags);
        // Bullet treats a mass of zero as static, so a dynamic body keeps at least a tiny one.
        float mass = std::max(rb._mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to calculate. The factor is 2/5 * r * r with r = 0.5, so a
        // mass of 2 gets 0.2 on each axis.
        if (rb._parts.empty()) {
            float i = 0.1f * mass; // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        } else {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        // setMassProps stores only the local inertia; this derives the world tensor from the
        // body's current rotation.
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.f);
        body.setUserIndex2(FLAG_HAS_BODY | FLAG_DYNAMIC);
    }
}

void PhysicsWorld::RefreshGravity(Rigidbody& rb) {
    if (!rb._body) return;
    btRigidBody& body = *rb._body;
    if (rb._useGravity && !rb._isKinematic) {
        // The flag decides whether the world's gravity may overwrite the body's own. setGravity
        // scales by mass, so the mass must be set beforehand.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::SwitchKind(Rigidbody& rb) {
    // A body that is not built yet needs nothing here, since BuildBody reads _isKinematic when it
    // runs.
    if (!rb._registered || !rb._body || !rb._body->isInWorld()) return;
    btDiscreteDynamicsWorld& w = Bullet();
    DetachJoints(rb);
    // Bullet files a body by kind when it is added, and the pair filter reads its flags when pairs
    // are made, so both need it taken out and added again.
    w.removeRigidBody(rb._body.get());
    ApplyKind(rb);
    btRigidBody& body = *rb._body;
    // Starts from rest either way, where its transform is now.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Forces gathered before the switch would otherwise push the body in the next tick.
    body.clearForces();
    const Transform& t = rb.GetTransform();
    btTransform pose(ToBt(t.Rotation()), ToBt(t.Position() + t.Rotation() * rb._com));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    rb._version = t.Version();
    AddToWorld(body, rb._layer);
    RefreshGravity(rb);
    for (Joint* j : _joints)
        if (j->GetGameObject().GetComponent<Rigidbody>() == &rb || j->_connectedBody.Raw() == &rb) MarkDirty(*j);
}

void PhysicsWorld::BuildJoint(Joint& j) {
    if (!j._registered) return;
    if (j._constraint) {
        _world->removeConstraint(j._constraint.get());
        j._constraint.reset();
    }
    Rigidbody* a = j.GetGameObject().GetComponent<Rigidbody>();
    // The joint is left without a constraint and out of the queue; BuildBody marks it again once
    // the body exists.
    if (!a || !a->_registered || !a->_body) return;
    Rigidbody* b = j._connectedBody.Get();
    if (j._connectedBody.Raw() && (!b || !b->_registered || !b->_body)) return; // the other end is gone
    const Transform& ta = a->GetTransform();
    // The frames are worked out once and kept, so a rebuild after the bodies have moved holds the
    // relation from the first build instead of adopting the current one.
    if (!j._hasFrames) {
        const Transform& own = j.GetTransform();
        Vector3 anchor = own.TransformPoint(j._anchor);
        Vector3 x = Vec3::Normalized(own.TransformDirection(j._axis));
        if (x == Vector3(0.f)) x = Vec3::right;
        Vector3 y = own.TransformDirection(j.SecondaryAxis());
        // Removes the part of y along x to make the two perpendicular: x = (1, 0, 0) and y = (1,
        // 1, 0) leave (0, 1, 0).
        y = Vec3::Normalized(y - x * glm::dot(x, y));
        // A secondary axis parallel to x leaves nothing, so any perpendicular will do. World up
        // serves as the helper unless x is itself nearly vertical, where that cross product would
        // vanish.
        if (y == Vector3(0.f)) y = Vec3::Normalized(std::fabs(x.y) < 0.9f ? glm::cross(Vec3::up, x) : glm::cross(x, Vec3::right));
        Quaternion frame = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
        Quaternion invA = glm::inverse(ta.Rotation());
        // Measured from the transform's position, not the centre of mass, because that centre can
        // shift when colliders change while the stored frames stay.
        j._framePosA = invA * (anchor - ta.Position());
        j._frameRotA = invA * frame;
        if (b) {
            Quaternion invB = glm::inverse(b->GetTransform().Rotation());
            j._framePosB = invB * (anchor - b->GetTransform().Position());
            j._frameRotB = invB * frame;
        } else {
            // Without a second body the joint is tied to the world, and the frame is kept in world
            // space to match Bullet's fixed body.
            j._framePosB = anchor;
            j._frameRotB = frame;
        }
        j._hasFrames = true;
    }
    // Bullet measures frames from the centre of mass, so the current offset is taken off at each
    // build.
    btTransform frameA(ToBt(j._frameRotA), ToBt(j._framePosA - a->_com));
    btTransform frameB(ToBt(j._frameRotB), ToBt(b ? j._framePosB - b->_com : j._framePosB));
    btRigidBody& other = b ? *b->_body : btTypedConstraint::getFixedBody();
    j._constraint = j.CreateConstraint(*a->_body, frameA, other, frameB);
    // Bullet's flag means the opposite of ours: true turns off collisions between the two linked
    // bodies.
    if (j._constraint) _world->addConstraint(j._constraint.get(), !j._enableCollision);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SyncInputs(float elapsed) {
    // Compares each transform's version with the one last seen and passes only real changes on to
    // Bullet. Solid colliders that are part of a body have no object of their own and follow the
    // body's pose.
    if (!_world) return;
    for (Collider* c : _colliders) {
        if (!c->_object) continue;
        const Transform& t = c->GetTransform();
        int layer = c->GetGameObject().Layer();
        if (c->_isTrigger) {
            btCollisionObject& o = *c->_object;
            if (t.Version() != c->_version) {
                o.activate(true);
                c->_stillTime = 0.f;
            } else if (o.getActivationState() != ISLAND_SLEEPING) {
                c->_stillTime += elapsed;
                // A trigger that stays put for REST_SECONDS goes to sleep and is then tested only
                // against awake objects.
                if (c->_stillTime >= REST_SECONDS) o.setActivationState(ISLAND_SLEEPING);
            }
        }
        if (t.Version() != c->_version) {
            // Moved under (or out from under) a body: belongs elsewhere now.
            if (FindBody(*c) != c->_attached) {
                // Only queued here; the Flush at the end resolves it, before the world is stepped.
                MarkDirty(*c);
                continue;
            }
            if (!SameScale(AbsScale(t), c->_scale)) {
                // Records the new version, scale and layer itself, so the rest of the loop body
                // can be skipped.
                BuildStandalone(*c);
                continue;
            }
            c->_object->setWorldTransform(ColliderPose(*c));
            // Needed by hand because the world is set to refresh the bounds of awake objects only.
            _world->updateSingleAabb(c->_object.get());
            c->_version = t.Version();
        }
        if (layer != c->_layer) {
            c->_layer = layer;
            RefreshFilter(*c->_object, layer);
        }
    }
    for (Rigidbody* rb : _bodies) {
        if (!rb->_body) continue;
        const Transform& t = rb->GetTransform();
        if (t.Version() != rb->_version) {
            // Rescale is tried only when the scale really differs. If it succeeds, the code below
            // still sets the pose with the updated centre of mass.
            if (!SameScale(AbsScale(t), rb->_scale) && !Rescale(*rb)) {
                BuildBody(*rb);
                continue;
            }
            btTransform pose(ToBt(t.Rotation()), ToBt(t.Position() + t.Rotation() * rb->_com));
            btRigidBody& body = *rb->_body;
            body.setWorldTransform(pose);
            // Moved by game code: a teleport of a dynamic body; a kinematic
            // one wakes and Bullet derives its speed from the move.
            if (!rb->_isKinematic) body.setInterpolationWorldTransform(pose);
            body.activate(true);
            rb->_stillTime = 0.f;
            _world->updateSingleAabb(&body);
            // Marks the move as handled, so a kinematic body that stops moving starts to count
            // rest time on the next step.
            rb->_version = t.Version();
        } else if (rb->_isKinematic && rb->_body->getActivationState() != ISLAND_SLEEPING) {
            // Bullet counts a kinematic body as static and never puts it to
            // sleep itself.
            rb->_stillTime += elapsed;
            if (rb->_stillTime >= REST_SECONDS) rb->_body->setActivationState(ISLAND_SLEEPING);
        }
        int layer = rb->GetGameObject().Layer();
        if (layer != rb->_layer) {
            rb->_layer = layer;
            RefreshFilter(*rb->_body, layer);
        }
    }
    Flush(); // rebuilds above may have marked joints
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.f) return;
    // The flag stays set through Dispatch, so callbacks are covered as well, and the guard's
    // destructor clears it even when something throws.
    if (_stepping) throw InvalidOperationException("The physics world cannot step from inside a contact callback");
    struct Stepping {
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = false; }
    } stepping(_stepping);
    btDiscreteDynamicsWorld& w = Bullet();
    // New components need their Bullet objects before SyncInputs can compare them with their
    // transforms.
    Flush();
    SyncInputs(dt);
    RestBehindFocus();
    // The solver changes velocities during the tick, so the speeds before impact are saved here
    // for the relative velocity in Deliver.
    for (Rigidbody* rb : _bodies)
        if (rb->_body) rb->_preStepVelocity = FromBt(rb->_body->getLinearVelocity());
    _gathered.clear();
    // With zero substeps Bullet runs a single tick of exactly dt, without splitting or
    // interpolating, so Gather runs once.
    w.stepSimulation(dt, 0);

    // Poses back to the transforms, parents before children so a parent's
    // move does not shift a child that was already placed.
    _writeOrder.clear();
    for (Rigidbody* rb : _bodies) {
        // Kinematic bodies are driven by their transforms and sleeping ones have not moved, so
        // neither is written back.
        if (!rb->_body || rb->_isKinematic || !rb->_body->isActive()) continue;
        btRigidBody& body = *rb->_body;
        btVector3 spin = body.getAngularVelocity();
        float len = spin.length();
        // Shortens the spin but keeps its axis: a length of 10 with a limit of 7 is scaled by 0.7.
        if (len > rb->_maxAngularVelocity) body.setAngularVelocity(spin * (rb->_maxAngularVelocity / len));
        int depth = 0;
        for (const Transform* t = rb->GetTransform().Parent(); t; t = t->Parent()) ++depth;
        _writeOrder.emplace_back(depth, rb);
    }
    std::stable_sort(_writeOrder.begin(), _writeOrder.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : _writeOrder) {
        const btTransform& pose = rb->_body->getWorldTransform();
        Quaternion rot = glm::normalize(FromBt(pose.getRotation()));
        // Undoes the centre of mass offset: with an offset of (0, 1, 0), no rotation and Bullet's
        // origin at y = 5, the transform goes to y = 4.
        rb->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()) - rot * rb->_com, rot);
    }
    // Without this the next SyncInputs would take the simulated poses for teleports by game code.
    // It comes before Dispatch so that moves made in callbacks still count as changes.
    for (auto& [depth, rb] : _writeOrder) rb->_version = rb->GetTransform().Version();
    Dispatch();
}

// Runs inside Bullet's step, so it only records contacts. Game callbacks wait for Dispatch, when
// the world may be changed again.
void PhysicsWorld::TickCallback(btDynamicsWorld*, btScalar) { Instance().Gather(); }

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == OWNER_BODY) return static_cast<Rigidbody*>(o->getUserPointer());
    // For an object of its own this is the body that carries the collider, or null when there is
    // none.
    if (o->getUserIndex() == OWNER_COLLIDER) return static_cast<Collider*>(o->getUserPointer())->_attached;
    return nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == OWNER_COLLIDER) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != OWNER_BODY) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    if (rb->_parts.empty()) return nullptr;
    if (!rb->_compound) return rb->_parts[0];
    // A compound needs a valid child index, so passing -1 for one gives null.
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= rb->_parts.size()) return nullptr;
    return rb->_parts[static_cast<size_t>(childIndex)];
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(uint64_t a, uint64_t b) {
    // A binary search, so _current must stay sorted by (a, b). The pointer holds only until
    // _current changes next.
    auto it = std::lower_bound(_current.begin(), _current.end(), std::make_pair(a, b),
                               [](const Pair& p, const std::pair<uint64_t, uint64_t>& k) {
                                   return std::make_pair(p.a, p.b) < k;
                               });
    if (it == _current.end() || it->a != a || it->b != b) return nullptr;
    return &*it;
}

void PhysicsWorld::Consider(Collider* c0, Collider* c1, const btPersistentManifold& m, int point, bool swapped) {
    if (!c0 || !c1 || c0 == c1) return;
    uint64_t i0 = c0->GetInstanceID(), i1 = c1->GetInstanceID();
    // The lower instance ID always comes first, so a pair has one key whichever way Bullet reports
    // it: IDs 9 and 4 become a = 4, b = 9 with ca = c1.
    bool flip = i0 > i1;
    Pair key;
    key.a = flip ? i1 : i0;
    key.b = flip ? i0 : i1;
    key.ca = flip ? c1 : c0;
    key.cb = flip ? c0 : c1;
    key.trigger = c0->_isTrigger || c1->_isTrigger;
    const Pair* prev = FindPair(key.a, key.b);
    // Pairs already touching are judged by a distance limit of their own, separate from the one
    // for new pairs.
    float limit = prev ? STAY_DISTANCE : ENTER_DISTANCE;
    // A negative point means the whole manifold; otherwise just that one point is looked at.
    int from = point < 0 ? 0 : point, to = point < 0 ? m.getNumContacts() : point + 1;
    bool touching = false;
    for (int i = from; i < to; ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        if (p.getDistance() > limit) continue;
        touching = true;
        // Only a new solid pair reports contact points; for triggers and known pairs it is enough
        // to know that they touch.
        if (prev || key.trigger) break;
        // Seen from ca: normalWorldOnB points from body 1 toward body 0.
        bool caIsBody0 = flip == swapped;
        ContactPoint cp;
        cp.point = FromBt(caIsBody0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
        // The normal is turned so that it points toward ca; Deliver reverses it for the other
        // side.
        cp.normal = FromBt(caIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
        cp.separation = p.getDistance();
        cp.thisCollider = key.ca;
        cp.otherCollider = key.cb;
        key.points.push_back(cp);
    }
    if (touching) _gathered.push_back(std::move(key));
}

void PhysicsWorld::Gather() {
    int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        // Bullet keeps manifolds for pairs whose bounds merely overlap, so many hold no points.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool compound = (o0->getUserIndex() == OWNER_BODY && static_cast<Rigidbody*>(o0->getUserPointer())->_compound) ||
                        (o1->getUserIndex() == OWNER_BODY && static_cast<Rigidbody*>(o1->getUserPointer())->_compound);
        if (!compound) {
            Consider(ColliderOf(o0, -1), ColliderOf(o1, -1), *m, -1, false);
            continue;
        }
        // Compound bodies: each point names the child shapes it joins.
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // An index that belongs to a side without a compound is ignored by ColliderOf. Each
            // point may add its own entry for the same pair, which Dispatch merges.
            Consider(ColliderOf(o0, pt.m_index0), ColliderOf(o1, pt.m_index1), *m, p, false);
        }
    }
}

void PhysicsWorld::Dispatch() {
    // Sorting by ID allows the merging and the walk below, and makes the order of callbacks
    // independent of the order in which Bullet lists its manifolds.
    std::sort(_gathered.begin(), _gathered.end(),
              [](const Pair& x, const Pair& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
    // Merge duplicates (several manifolds of one collider pair).
    std::vector<Pair> next;
    next.reserve(_gathered.size());
    for (Pair& p : _gathered) {
        if (!next.empty() && next.back().a == p.a && next.back().b == p.b) {
            next.back().points.insert(next.back().points.end(), p.points.begin(), p.points.end());
            continue;
        }
        next.push_back(std::move(p));
    }
    _gathered.clear();
    std::vector<PairEvent> exits, enters;
    size_t i = 0, k = 0;
    // Walks both sorted lists side by side. With old pairs (1,2), (3,4) and new pairs (3,4),
    // (5,6), the first exits, the second stays and the third enters.
    while (i < _current.size() || k < next.size()) {
        bool takeOld = k == next.size() ||
                       (i < _current.size() && std::tie(_current[i].a, _current[i].b) < std::tie(next[k].a, next[k].b));
        bool takeNew = i == _current.size() ||
                       (k < next.size() && std::tie(next[k].a, next[k].b) < std::tie(_current[i].a, _current[i].b));
        if (takeOld) {
            const Pair& p = _current[i++];
            if (p.trigger && p.announced) exits.push_back({p.a, p.b, Ref<Collider>(p.ca), Ref<Collider>(p.cb), true});
        } else if (takeNew) {
            const Pair& p = next[k++];
            enters.push_back({p.a, p.b, Ref<Collider>(p.ca), Ref<Collider>(p.cb), p.trigger});
        } else {
            // The pair goes on, so it keeps its announced state and gets no second enter.
            next[k].announced = _current[i].announced;
            next[k].points.clear();
            ++i;
            ++k;
        }
    }
    // Swapped in before any callback runs, so a collider removed by a callback is cleaned out of
    // the new list, and pairs that ended here cannot send their exit twice.
    _current.swap(next);
    for (const PairEvent& e : exits) {
        if (e.ca && e.cb) Deliver(*e.ca, *e.cb, e, false, nullptr, true);
        if (e.ca && e.cb) Deliver(*e.cb, *e.ca, e, false, nullptr, false);
    }
    for (const PairEvent& e : enters) {
        // Callbacks may have ended the pair (a collider switched off).
        Pair* p = FindPair(e.a, e.b);
        if (!p || p->announced || !e.ca || !e.cb) continue;
        // Set before the callbacks: if one of them removes a collider, RemoveCollider then sends
        // the matching exit for a trigger.
        p->announced = true;
        // A callback may change _current and leave p dangling, so the contacts are delivered from
        // a copy.
        Pair copy = *p;
        p->points.clear();
        Deliver(*e.ca, *e.cb, e, true, &copy, true);
        if (e.ca && e.cb) Deliver(*e.cb, *e.ca, e, true, &copy, false);
    }
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, const PairEvent& e, bool enter, const Pair* pair,
                           bool selfIsA) {
    GameObject& go = self.GetGameObject();
    if (go.IsDestroyPending() || !go.ActiveInHierarchy()) return;
    // A snapshot held by references, because callbacks may add or destroy components while the
    // list is being walked.
    std::vector<Ref<Component>> targets;
    for (auto& c : go.Components()) targets.emplace_back(c.get());
    // The body's object hears the contacts of colliders below it too. The comparison with go keeps
    // components on the same object from being called twice.
    Rigidbody* body = self._attached;
    if (body && &body->GetGameObject() != &go && body->GetGameObject().ActiveInHierarchy())
        for (auto& c : body->GetGameObject().Components()) targets.emplace_back(c.get());

    Collision collision;
    Ref<Rigidbody> otherBody(other._attached);
    if (!e.trigger && enter) {
        collision.collider = &other;
        auto velocity = [](Rigidbody* rb) { return rb && rb->_body ? rb->_preStepVelocity : Vector3(0.f); };
        // How fast self moves relative to other before the step: 3 against -2 along one axis gives
        // 5. A side without a body counts as standing still.
        collision.relativeVelocity = velocity(self._attached) - velocity(other._attached);
        if (pair) {
            collision.contacts = pair->points;
            // The points were stored as seen from ca, so for cb the normals and the two colliders
            // change places.
            if (!selfIsA)
                for (ContactPoint& cp : collision.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
        }
    }
    Ref<Collider> otherRef(&other);
    const char* what = e.trigger ? (enter ? "OnTriggerEnter" : "OnTriggerExit") : "OnCollisionEnter";
    for (Ref<Component>& r : targets) {
        if (!r || !otherRef || !ComponentLive(*r)) continue;
        // Fetched again for each target, since the previous callback may have destroyed the other
        // body.
        collision.rigidbody = otherBody.Get();
        // Caught for each component, so one failing handler is logged and the others still hear
        // the contact.
        try {
            if (!e.trigger) r->OnCollisionEnter(collision);
            else if (enter) r->OnTriggerEnter(other);
            else r->OnTriggerExit(other);
        } catch (const std::exception& ex) {
            PlatformLog::Write(LogLevel::Error, std::string(what) + " of " + r->GetType().Name() + " on " +
                                                    r->GetGameObject().Path() + " failed: " + ex.what());
        }
    }
}

// Gives a length that covers everything in the world from origin, by taking the farthest corner of
// the broadphase bounds plus a margin of 1. Without a world there is nothing to reach.
float PhysicsWorld::Reach(const Vector3& origin) const {
    if (!_world) return 0.f;
    btVector3 lo, hi;
    _broadphase->getBroadphaseAabb(lo, hi);
    Vector3 mn = FromBt(lo), mx = FromBt(hi);
    float far = 0.f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the maximum or minimum per axis: i = 5 is binary 101 and
        // takes max x, min y, max z.
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        far = std::max(far, glm::length(corner - origin));
    }
    return far + 1.f;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    if (!_world) return;
    _world->setGravity(ToBt(g));
    for (Rigidbody* rb : _bodies) {
        // Bullet's own setGravity passes over sleeping bodies, so each body is updated here; those
        // without gravity stay at zero.
        RefreshGravity(*rb);
        // A sleeping body would otherwise hang where it is until something touched it.
        if (rb->_body && !rb->_isKinematic) rb->_body->activate(true);
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw ArgumentOutOfRangeException("layer", "Layer must be 0..31");
    // Written for both orders, since the filter wants each side to accept the other. Switching off
    // layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    auto set = [&](int x, int y) {
        uint32_t bit = 1u << y;
        auto& row = _matrix[static_cast<size_t>(x)];
        row = collide ? (row | bit) : (row & ~bit);
    };
    set(a, b);
    set(b, a);
    if (!_world) return;
    // Existing pairs were accepted under the old matrix, so each object's proxy is refreshed.
    // Without a world the matrix is simply read when objects are added.
    for (Collider* c : _colliders)
        if (c->_object) RefreshFilter(*c->_object, c->_layer);
    for (Rigidbody* rb : _bodies)
        if (rb->_body && rb->_body->isInWorld()) RefreshFilter(*rb->_body, rb->_layer);
}

} // namespace engine
