/*
 * Keeps a tree of transforms in which local values are stored and world values are worked out on
 * demand. Setters and parent changes end in MarkDirty, which flags the whole subtree; the next
 * LocalToWorldMatrix call rebuilds the matrix from the parent's and caches it. Position and the
 * point conversions read that matrix, while Rotation and LossyScale walk up the parent links.
 * SetParent also keeps root lists, scene pointers, registration and activation in step with the
 * tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_COMPONENT(Transform, Component)

void Transform::Reflect(Reflector& r) {
    r.Field("position", &Transform::_localPosition)
        .Field("rotation", &Transform::_localRotation)
        .Field("scale", &Transform::_localScale);
}

// Reflect hands out member pointers, so values written through them bypass the setters and the
// cached matrix must be flagged here.
void Transform::OnAfterLoad() { MarkDirty(); }

// Leaves the scene pointer and the cached matrix as they were; the caller settles both, as
// SetParent does, or deletes the object, as World does.
void Transform::Detach() {
    GameObject& go = GetGameObject();
    if (_parent) {
        auto& s = _parent->_children;
        s.erase(std::find(s.begin(), s.end(), this));
        _parent = nullptr;
    } else if (go._scene) {
        go._scene->RemoveRoot(&go);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so parenting to self is rejected too. A loop would
    // make the upward walks endless.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) throw InvalidOperationException("Cannot make " + GetGameObject().Name() + " a child of itself");
    // Read the world pose while the old parent is still linked; after Detach its share would be
    // lost.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    GameObject& go = GetGameObject();
    Detach();
    _parent = parent;
    Scene* newScene = parent ? parent->GetGameObject()._scene : go._scene;
    if (parent) parent->_children.push_back(this);
    else if (newScene) newScene->AddRoot(&go);
    bool enteringWorld = !go._scene && newScene;
    if (newScene != go._scene) {
        // The scene pointer is held per object, so the subtree is updated node by node.
        struct Move {
            static void Go(GameObject& g, Scene* s) {
                g._scene = s;
                for (Transform* c : g.GetTransform()._children) Go(c->GetGameObject(), s);
            }
        };
        Move::Go(go, newScene);
        // Must precede RefreshActivation below, so that components own registry slots before their
        // Awake and OnEnable run.
        if (enteringWorld) World::Instance().RegisterTree(go);
    }
    // Take the new parent's share out of the saved pose. Under an unrotated parent at x = 10 with
    // scale 2, world x 14 becomes local x 2 and world scale 1 becomes 0.5.
    if (worldPositionStays) {
        Quaternion pr = parent ? parent->Rotation() : Quat::Identity();
        Vector3 ps = parent ? parent->LossyScale() : Vector3(1.f);
        _localRotation = glm::normalize(glm::inverse(pr) * wr);
        _localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
        // A zero parent axis keeps the world figure, which avoids dividing by zero.
        auto safe = [](float a, float b) { return b != 0.f ? a / b : a; };
        _localScale = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    MarkDirty();
    if (go._scene) World::Instance().RefreshActivation(go);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw ArgumentOutOfRangeException("index", "Transform child out of bounds");
    return _children[static_cast<size_t>(index)];
}

// Takes one path part per round and descends to the first child of that name, without trying later
// namesakes. Empty parts stay on the current node, so "A//B" and "A/B" lead to the same child.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        if (part.empty()) next = cur;
        else
            for (Transform* c : cur->_children)
                if (c->GetGameObject().Name() == part) {
                    next = c;
                    break;
                }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // An empty path yields this transform, but a path of slashes alone yields null.
    return cur == this && !path.empty() ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& s = _parent->_children;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (Scene* sc = GetGameObject()._scene) {
        auto& r = sc->RootObjects();
        return static_cast<int>(std::find(r.begin(), r.end(), &GetGameObject()) - r.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& s = _parent->_children;
        // The index counts places after removal: moving A to 2 in [A, B, C] leaves [B, C], then
        // gives [B, C, A].
        s.erase(std::find(s.begin(), s.end(), this));
        index = std::clamp(index, 0, static_cast<int>(s.size()));
        s.insert(s.begin() + index, this);
    } else if (Scene* sc = GetGameObject()._scene) {
        sc->RemoveRoot(&GetGameObject());
        index = std::clamp(index, 0, sc->RootCount());
        sc->AddRoot(&GetGameObject(), index);
    }
    MarkDirty();
}

// Relies on the clamp in SetSiblingIndex to bring the large index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

// Does not stop at nodes that are already dirty, because each change must still raise their
// version and reach the hook.
void Transform::MarkDirty() {
    _worldDirty = true;
    ++_version;
    OnTransformChanged();
    for (Transform* c : _children) c->MarkDirty();
}

uint64_t Transform::Version() const { return _version; }

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        // Scale applies first, then rotation, then translation: with scale 2 and position 5, local
        // x 1 lands at 7.
        Matrix4x4 local = glm::translate(Matrix4x4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(Matrix4x4(1.f), _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    Quaternion q = _localRotation;
    for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

// Multiplies axis by axis and ignores rotations, so under rotated, unevenly scaled parents it only
// approximates the true scale.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(p, 1.f));
}

Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.f)); }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quat::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace) SetRotation(q * Rotation());
    else SetLocalRotation(_localRotation * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - Position();
    // The limit is on the squared length, so targets closer than about 1e-6 units leave the
    // rotation unchanged.
    if (Vec3::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}

} // namespace engine
