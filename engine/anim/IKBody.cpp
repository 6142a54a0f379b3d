/*
 * Bends two arm chains onto their targets each frame without letting one solve feed the next.
 * Solve sends both arms through SolveArm, which first takes back its own last write through
 * Restore, records the pose it then finds, lets TwoBoneIK turn the bones and records what came
 * out. Enabled bodies sit in one shared list that OnEnable, OnDisable and the destructor keep
 * current.
 */
#include "engine/anim/IKBody.h"

#include <algorithm>

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<IKBody*>& LiveList() {
    static std::vector<IKBody*> v;
    return v;
}
bool Bones(IKArm& arm, Transform*& u, Transform*& l, Transform*& h) {
    u = arm.upper.Get();
    l = arm.lower.Get();
    h = arm.hand.Get();
    return u && l && h;
}
} // namespace

void IKArm::Reflect(Reflector& r) {
    r.Field("upper", &IKArm::upper)
        .Field("lower", &IKArm::lower)
        .Field("hand", &IKArm::hand)
        .Field("target", &IKArm::target)
        .Field("hint", &IKArm::hint)
        .Field("weight", &IKArm::weight)
        .Field("rotationWeight", &IKArm::rotationWeight)
        .Field("enabled", &IKArm::enabled);
}

void IKBody::Reflect(Reflector& r) {
    r.Field("_leftArm", &IKBody::_leftArm).Field("_rightArm", &IKBody::_rightArm).Field("_weight", &IKBody::_weight);
}
ENGINE_COMPONENT(IKBody, Behaviour)

const std::vector<IKBody*>& IKBody::Live() { return LiveList(); }

IKBody::~IKBody() { std::erase(LiveList(), this); }

void IKBody::OnEnable() { LiveList().push_back(this); }

void IKBody::OnDisable() {
    std::erase(LiveList(), this);
    Restore(_leftArm);
    Restore(_rightArm);
}

void IKBody::SetWeight(float w) { _weight = std::clamp(w, 0.f, 1.f); }

void IKBody::Restore(IKArm& arm) {
    Transform *u, *l, *h;
    if (!arm.hasWritten || !Bones(arm, u, l, h)) return;
    Transform* bones[3] = {u, l, h};
    // Only bones nobody else has moved since the solve.
    for (int i = 0; i < 3; ++i)
        if (bones[i]->LocalRotation() == arm.written[i]) bones[i]->SetLocalRotation(arm.prePose[i]);
    arm.hasWritten = false;
}

void IKBody::SolveArm(IKArm& arm) {
    // Must come before any rotation is read, or prePose would record an already solved pose. It
    // also runs for an arm that is switched off or has no target, so that arm falls back to its
    // own pose.
    Restore(arm);
    Transform *u, *l, *h;
    if (!Bones(arm, u, l, h)) return;
    Transform* target = arm.target.Get();
    // The weights multiply: an arm at 0.5 in a body at 0.5 moves a quarter of the way.
    float w = std::clamp(arm.weight, 0.f, 1.f) * _weight;
    if (!arm.enabled || !target || w <= 0.f) return;
    Transform* bones[3] = {u, l, h};
    for (int i = 0; i < 3; ++i) arm.prePose[i] = bones[i]->LocalRotation();
    Vector3 hint = arm.hint ? arm.hint->Position() : l->Position();
    TwoBoneIK::Apply(*u, *l, *h, target->Position(), hint, w);
    float rw = std::clamp(arm.rotationWeight, 0.f, 1.f) * w;
    if (rw > 0.f) h->SetRotation(Quat::Slerp(h->Rotation(), target->Rotation(), rw));
    // Read back from the bones because Restore compares with exact equality.
    for (int i = 0; i < 3; ++i) arm.written[i] = bones[i]->LocalRotation();
    arm.hasWritten = true;
}

void IKBody::Solve() {
    SolveArm(_leftArm);
    SolveArm(_rightArm);
}

} // namespace engine
