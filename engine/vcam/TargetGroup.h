#pragma once
// A weighted group of targets that cameras can follow as one: its transform
// sits at the weighted centre of the members, and its bounding radius
// encloses every member's sphere. Members that are gone or have no weight do
// not count; an empty group stays where it is.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

struct TargetGroupMember {
    Ref<Transform> target;
    float weight = 1.f;
    float radius = 1.f;
    static void Reflect(Reflector& r);
};

class TargetGroup : public Behaviour {
    ENGINE_TYPE(TargetGroup)

public:
    static void Reflect(Reflector& r);
    ~TargetGroup() override;

    const std::vector<TargetGroupMember>& Targets() const { return _targets; }
    void SetTargets(std::vector<TargetGroupMember> members) { _targets = std::move(members); }
    void AddMember(Transform* target, float weight, float radius);
    void RemoveMember(const Transform* target);
    void Clear() { _targets.clear(); }
    bool IsEmpty() const;

    Vector3 Centre() const;
    float BoundingRadius() const;
    // Moves the group's transform to the centre (the camera subsystem calls
    // it each frame before the virtual cameras).
    void UpdateTransform();

    static const std::vector<TargetGroup*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<TargetGroupMember> _targets;
};

} // namespace engine
