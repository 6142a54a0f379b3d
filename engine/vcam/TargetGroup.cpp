/*
 * Maintains a weighted set of targets and moves the group's own transform to their centre. Centre,
 * BoundingRadius and IsEmpty share one test for which members count, so they agree on what is in
 * the group. Enabled groups sit in a shared list that the per-frame camera step walks.
 */
#include "engine/vcam/TargetGroup.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<TargetGroup*>& LiveList() {
    static std::vector<TargetGroup*> v;
    return v;
}
// A target must still exist and its weight must be positive, so callers may use m.target without
// another check.
bool Counts(const TargetGroupMember& m) { return m.target && m.weight > 0.f; }
} // namespace

void TargetGroupMember::Reflect(Reflector& r) {
    r.Field("target", &TargetGroupMember::target)
        .Field("weight", &TargetGroupMember::weight)
        .Field("radius", &TargetGroupMember::radius);
}

void TargetGroup::Reflect(Reflector& r) { r.Field("_targets", &TargetGroup::_targets); }
ENGINE_COMPONENT(TargetGroup, Behaviour)

const std::vector<TargetGroup*>& TargetGroup::Live() { return LiveList(); }
TargetGroup::~TargetGroup() { std::erase(LiveList(), this); }

void TargetGroup::OnEnable() { LiveList().push_back(this); }
void TargetGroup::OnDisable() { std::erase(LiveList(), this); }

// A target appears once when added this way: adding it again only overwrites its weight and
// radius. A null target is ignored.
void TargetGroup::AddMember(Transform* target, float weight, float radius) {
    if (!target) return;
    for (TargetGroupMember& m : _targets)
        if (m.target.Get() == target) {
            m.weight = weight;
            m.radius = radius;
            return;
        }
    _targets.push_back({target, weight, radius});
}

void TargetGroup::RemoveMember(const Transform* target) {
    std::erase_if(_targets, [&](const TargetGroupMember& m) { return m.target.Get() == target; });
}

bool TargetGroup::IsEmpty() const { return std::none_of(_targets.begin(), _targets.end(), Counts); }

// Weight 1 at x = 0 and weight 3 at x = 8 give 24 / 4 = 6. With nothing to count, the group's own
// position is returned, which avoids dividing by zero.
Vector3 TargetGroup::Centre() const {
    Vector3 sum(0.f);
    float weights = 0.f;
    for (const TargetGroupMember& m : _targets) {
        if (!Counts(m)) continue;
        sum += m.target->Position() * m.weight;
        weights += m.weight;
    }
    return weights > 0.f ? sum / weights : GetTransform().Position();
}

// The farthest reach decides, not the farthest centre: distances 6 and 2 with radii 1 and 7 give
// 9. Negative radii count as zero.
float TargetGroup::BoundingRadius() const {
    Vector3 c = Centre();
    float r = 0.f;
    for (const TargetGroupMember& m : _targets)
        if (Counts(m)) r = std::max(r, Vec3::Distance(c, m.target->Position()) + std::max(0.f, m.radius));
    return r;
}

void TargetGroup::UpdateTransform() {
    if (IsEmpty()) return;
    Vector3 c = Centre();
    // The transform is written only when the centre has really moved.
    if (GetTransform().Position() != c) GetTransform().SetPosition(c);
}

} // namespace engine
