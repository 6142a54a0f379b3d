/*
 * Moves a camera's own transform toward a follow target and turns it toward a look-at target, both
 * with damping. UpdateCameraState does the work once per step, and State then reports the
 * transform with the lens for a brain to blend. Enabling a camera lists it as live, gives it a
 * newer activation number and makes its next update jump straight to the goal.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> v;
    return v;
}
uint64_t& ActivationCounter() {
    static uint64_t n = 0;
    return n;
}
constexpr float LN_100 = 4.60517019f;
} // namespace

void VirtualCamera::Reflect(Reflector& r) {
    r.Field("_priority", &VirtualCamera::_priority)
        .Field("_follow", &VirtualCamera::_follow)
        .Field("_lookAt", &VirtualCamera::_lookAt)
        .Field("_followOffset", &VirtualCamera::_followOffset)
        .Field("_followDamping", &VirtualCamera::_followDamping)
        .Field("_aimOffset", &VirtualCamera::_aimOffset)
        .Field("_aimDamping", &VirtualCamera::_aimDamping)
        .Field("_deadZoneAngle", &VirtualCamera::_deadZoneAngle)
        .Field("_lens", &VirtualCamera::_lens);
}
ENGINE_COMPONENT(VirtualCamera, Behaviour)

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

VirtualCamera::~VirtualCamera() { std::erase(LiveList(), this); }

void VirtualCamera::OnEnable() {
    // The counter is shared by all cameras and only grows, so enabling a camera again puts it
    // ahead of others with equal priority.
    _activation = ++ActivationCounter();
    _snap = true;
    LiveList().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(LiveList(), this); }

// Damping is the time in seconds to close 99% of a gap. With damping 1, a step of 0.5 s closes
// 90%, and two such steps close 99%, just as one step of 1 s does, so the result does not depend
// on the frame rate.
float VirtualCamera::DampFraction(float damping, float dt) {
    if (damping <= 0.f) return 1.f;
    if (dt <= 0.f) return 0.f;
    return 1.f - std::exp(-LN_100 * dt / damping);
}

CameraState VirtualCamera::State() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation(), _lens};
}

void VirtualCamera::UpdateCameraState(float dt) {
    Transform& self = GetTransform();
    bool snap = _snap;
    // The snap lasts for one update and is used up even when no target is set.
    _snap = false;
    Vector3 pos = self.Position();
    if (Transform* f = _follow.Get()) {
        Quaternion frame = f->Rotation();
        Vector3 desired = f->Position() + frame * _followOffset;
        if (snap) {
            pos = desired;
        } else {
            // Damped per axis of the target's frame: lagging behind a runner
            // and swaying sideways are tuned apart.
            Vector3 gap = Quat::Inverse(frame) * (desired - pos);
            // The gap is in the target's frame here, so each damping value acts on one of the
            // target's own axes; the next line turns it back to world space.
            for (int i = 0; i < 3; ++i) gap[i] *= DampFraction(_followDamping[i], dt);
            pos += frame * gap;
        }
        self.SetPosition(pos);
    }
    if (Transform* l = _lookAt.Get()) {
        Vector3 aim = l->Position() + l->Rotation() * _aimOffset;
        // Aiming uses the position just computed above, so the turn matches where the camera now
        // stands.
        Vector3 dir = aim - pos;
        // A direction of almost no length defines no rotation, so the camera keeps the one it has.
        if (glm::length(dir) > 1e-5f) {
            Quaternion desired = Quat::LookRotation(dir);
            Quaternion now = self.Rotation();
            if (snap) {
                self.SetRotation(desired);
            } else {
                float off = Quat::Angle(now, desired);
                // With the aim 10 degrees off and a dead zone of 4, the edge lies 6 degrees away,
                // and damping applies to those 6 only. Within 4 degrees the camera does not turn.
                if (off > _deadZoneAngle) {
                    // Turn only as far as needed to bring the aim back to the dead zone's edge.
                    Quaternion edge = Quat::RotateTowards(desired, now, _deadZoneAngle);
                    self.SetRotation(Quat::Slerp(now, edge, DampFraction(_aimDamping, dt)));
                }
            }
        }
    }
}

} // namespace engine
