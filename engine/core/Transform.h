/*
 * Declares the node type of the object tree, with local values as the stored state and a mutable
 * matrix cache behind the const world getters. World setters convert their input through the
 * parent and store the local result, so a later move of the parent carries the child along. Code
 * that writes a local field directly must call MarkDirty afterwards, or the matrices of the
 * subtree go stale.
 */
#pragma once
// Placement in the hierarchy: parent, ordered children, local position,
// rotation and scale; world values are derived from the parents.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform : public Component {
    ENGINE_TYPE(Transform)

public:
public:
    Transform* Parent() const { return _parent; }
    // worldPositionStays keeps the world pose; false keeps the local placement.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    // This is the live list: reparenting, reordering or destroying a child changes it, so copy it
    // before a loop that may do so.
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a slash-separated relative path ("Button/Text").
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return Quat::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Quat::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // The axis getters use rotation alone, so scale does not change their length.
    Vector3 Forward() const { return Rotation() * Vec3::forward; }
    Vector3 Right() const { return Rotation() * Vec3::right; }
    Vector3 Up() const { return Rotation() * Vec3::up; }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Applies rotation only, whereas TransformVector also applies scale; neither adds the
    // position.
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vec3::up);

    // Bumped on every change to this transform or an ancestor; renderers and
    // physics compare it to skip unchanged objects.
    uint64_t Version() const;

    static void Reflect(Reflector& r);

    void OnAfterLoad() override;

protected:
    // Runs from MarkDirty after this node is flagged and before its children are, so children may
    // still hold old matrices at that point.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Detach();

    // Link that does not own its target. It must agree with the parent's _children, where this
    // transform appears once; SetParent and Detach change both sides together.
    Transform* _parent = nullptr;
    // The order here is the sibling order.
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.f};
    // The first number is w, so this is the identity rotation.
    Quaternion _localRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 _localScale{1.f};
    mutable Matrix4x4 _world{1.f};
    // Starts true so that the first read builds the matrix. While it is false, no ancestor has
    // changed since _world was built, because MarkDirty flags descendants as well.
    mutable bool _worldDirty = true;
    mutable uint64_t _version = 1;
};

} // namespace engine

#define ENGINE_TRANSFORM_COMPLETE
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
