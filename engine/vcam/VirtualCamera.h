#pragma once
// A camera the brain can show: it follows a target at an offset in the
// target's frame and aims at a look-at target, both with damping, and carries
// a lens. It is activated by switching its object on (or enabling it); the
// brain shows the live camera with the highest priority, and among equals the
// one activated last. On activation it jumps to its targets without damping.
//
// Damping times are the seconds it takes to cover 99% of a gap; 0 is rigid.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class VirtualCamera : public Behaviour {
    ENGINE_TYPE(VirtualCamera)

public:
    static void Reflect(Reflector& r);
    ~VirtualCamera() override;

    int Priority() const { return _priority; }
    void SetPriority(int p) { _priority = p; }
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* t) { _follow = t; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* t) { _lookAt = t; }
    const Vector3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& v) { _followOffset = v; }
    const Vector3& FollowDamping() const { return _followDamping; }
    void SetFollowDamping(const Vector3& v) { _followDamping = v; }
    const Vector3& AimOffset() const { return _aimOffset; }
    void SetAimOffset(const Vector3& v) { _aimOffset = v; }
    float AimDamping() const { return _aimDamping; }
    void SetAimDamping(float s) { _aimDamping = s; }
    float DeadZoneAngle() const { return _deadZoneAngle; }
    void SetDeadZoneAngle(float degrees) { _deadZoneAngle = degrees; }
    const LensSettings& Lens() const { return _lens; }
    void SetLens(const LensSettings& lens) { _lens = lens; }

    // The camera's pose (its own transform) and lens.
    CameraState State() const;
    // Counter value of its last activation; later activations are larger.
    uint64_t ActivationOrder() const { return _activation; }
    // Moves the camera toward its targets (the camera subsystem calls it each frame).
    void UpdateCameraState(float dt);
    // The next update jumps straight to the targets.
    void Snap() { _snap = true; }

    // Active and enabled virtual cameras.
    static const std::vector<VirtualCamera*>& Live();
    // Damped share of a gap covered in `dt`.
    static float DampFraction(float damping, float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    Vector3 _followOffset{0.f, 2.f, -5.f};
    Vector3 _followDamping{1.f, 1.f, 1.f};
    Vector3 _aimOffset{0.f};
    float _aimDamping = 0.5f;
    float _deadZoneAngle = 0.f;
    LensSettings _lens;

    bool _snap = true;
    uint64_t _activation = 0;
};

} // namespace engine
