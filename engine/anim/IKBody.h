#pragma once
// The arms of a character reaching for two hand targets: one two-bone chain
// per arm (upper arm, forearm, hand), each with its target, an optional bend
// hint, a weight and an on/off switch. Solved every frame after the
// animators, from the pose they wrote (or the pose before the last solve when
// nothing rewrote it), so the solve never piles up. Disabling the body puts
// the arms back in that pose.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

struct IKArm {
    Ref<Transform> upper;
    Ref<Transform> lower;
    Ref<Transform> hand;
    Ref<Transform> target;
    Ref<Transform> hint;         // the elbow bends toward it; absent: keeps its current bend
    float weight = 1.f;
    float rotationWeight = 1.f;  // how far the hand takes the target's rotation
    bool enabled = true;

    static void Reflect(Reflector& r);

    // Pose bookkeeping (not data).
    Quaternion prePose[3];
    Quaternion written[3];
    bool hasWritten = false;
};

class IKBody : public Behaviour {
    ENGINE_TYPE(IKBody)

public:
    static void Reflect(Reflector& r);
    ~IKBody() override;

    IKArm& LeftArm() { return _leftArm; }
    IKArm& RightArm() { return _rightArm; }
    float Weight() const { return _weight; }
    void SetWeight(float w);
    // One solve of both arms (the animation subsystem calls it each frame).
    void Solve();

    static const std::vector<IKBody*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SolveArm(IKArm& arm);
    static void Restore(IKArm& arm);

    IKArm _leftArm;
    IKArm _rightArm;
    float _weight = 1.f;
};

} // namespace engine
