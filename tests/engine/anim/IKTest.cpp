/*
 * Checks two-bone arm IK twice: by calling TwoBoneIK directly on bare transforms, and through an
 * IKBody component that runs as frames advance. MakeArm builds a new shoulder, elbow and hand
 * chain for each case, so no solve starts from an earlier result. The direct tests compare
 * distances and angles with the bone lengths, while the component tests record the hand's rest
 * position first and compare later frames with it.
 */
#include <gtest/gtest.h>

#include "engine/anim/IKBody.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {

// A left arm hanging down from a shoulder at (0, 1.5, 0): upper arm 0.3, forearm 0.25.
struct Arm {
    Transform* root;
    Transform* shoulder;
    Transform* elbow;
    Transform* hand;
    Transform* target;
    Transform* hint;
};

// Parents first and places second, so `local` is an offset from the parent. A null parent leaves
// the object at the top level, where the offset is its world position.
Transform* Child(Transform* parent, const char* name, Vector3 local) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->GetTransform().SetParent(parent, false);
    go->GetTransform().SetLocalPosition(local);
    return &go->GetTransform();
}

// With these offsets the hand rests at (-0.2, 0.95, 0), since 1.5 - 0.3 - 0.25 = 0.95.
Arm MakeArm() {
    Arm a{};
    a.root = Child(nullptr, "Body", {0, 0, 0});
    a.shoulder = Child(a.root, "Shoulder", {-0.2f, 1.5f, 0});
    a.elbow = Child(a.shoulder, "Elbow", {0, -0.3f, 0});
    a.hand = Child(a.elbow, "Hand", {0, -0.25f, 0});
    a.target = Child(nullptr, "Target", {0, 0, 0});
    a.hint = Child(nullptr, "Hint", {-0.4f, 1.2f, -0.5f}); // elbow out and back
    return a;
}

class IK : public testing_support::EngineTest {};

TEST_F(IK, HandReachesReachableTargetsWithinAMillimetreAndKeepsBoneLengths) {
    // Each target lies between the folded reach of 0.05 (0.3 - 0.25) and the full reach of 0.55.
    // The first, for example, is sqrt(0.3² + 0.35²), about 0.46, from the shoulder.
    Vector3 targets[] = {{-0.2f, 1.2f, 0.35f}, {0.1f, 1.4f, 0.3f}, {-0.5f, 1.5f, 0.1f}, {-0.2f, 1.1f, 0.05f}};
    for (const Vector3& t : targets) {
        Arm a = MakeArm();
        a.target->SetPosition(t);
        TwoBoneIK::Apply(*a.shoulder, *a.elbow, *a.hand, t, a.hint->Position(), 1.f);
        EXPECT_LT(Vec3::Distance(a.hand->Position(), t), 1e-3f) << t.x << "," << t.y << "," << t.z;
        EXPECT_NEAR(Vec3::Distance(a.shoulder->Position(), a.elbow->Position()), 0.3f, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(a.elbow->Position(), a.hand->Position()), 0.25f, 1e-4f);
        // The elbow bends toward the hint's side (behind the shoulder–target line).
        Vector3 dir = Vec3::Normalized(t - a.shoulder->Position());
        Vector3 bend = Vec3::ProjectOnPlane(a.elbow->Position() - a.shoulder->Position(), dir);
        Vector3 pole = Vec3::ProjectOnPlane(a.hint->Position() - a.shoulder->Position(), dir);
        // Both vectors are flattened onto the plane across the shoulder-to-target line, so a
        // positive dot product means that the elbow and the hint are on the same side of that
        // line.
        EXPECT_GT(glm::dot(bend, pole), 0.f);
    }
}

TEST_F(IK, UnreachableTargetStraightensTheArmTowardIt) {
    Arm a = MakeArm();
    Vector3 t(-0.2f, 1.5f, 2.f); // 2 m ahead, the arm is 0.55 m long
    auto r = TwoBoneIK::Solve(a.shoulder->Position(), a.elbow->Position(), a.hand->Position(), a.shoulder->Rotation(),
                              a.elbow->Rotation(), t, a.hint->Position());
    EXPECT_FALSE(r.reached);
    TwoBoneIK::Apply(*a.shoulder, *a.elbow, *a.hand, t, a.hint->Position(), 1.f);
    Vector3 s = a.shoulder->Position();
    EXPECT_NEAR(Vec3::Distance(s, a.hand->Position()), 0.55f, 1e-3f);
    EXPECT_LT(Vec3::Angle(a.hand->Position() - s, t - s), 0.5f);
    // Too close: folded as far as the bones allow, pointing at the target.
    Arm b = MakeArm();
    // A target 0.01 from the shoulder is nearer than the 0.05 difference of the bone lengths, so
    // the hand stops at 0.05 instead of on the target.
    Vector3 near = b.shoulder->Position() + Vector3(0, 0, 0.01f);
    TwoBoneIK::Apply(*b.shoulder, *b.elbow, *b.hand, near, b.hint->Position(), 1.f);
    EXPECT_NEAR(Vec3::Distance(b.shoulder->Position(), b.hand->Position()), 0.05f, 1e-3f);
}

TEST_F(IK, BodyWeightsDoNotPileUpAndSwitchingOffRestoresThePose) {
    Arm a = MakeArm();
    auto* body = a.root->GetGameObject().AddComponent<IKBody>();
    IKArm& arm = body->LeftArm();
    arm.upper = a.shoulder;
    arm.lower = a.elbow;
    arm.hand = a.hand;
    arm.target = a.target;
    arm.hint = a.hint;
    arm.rotationWeight = 0.f;
    a.target->SetPosition({-0.2f, 1.2f, 0.35f});
    // Read before the first frame, while no solve has touched the arm; the restore checks below
    // measure against it.
    Vector3 rest = a.hand->Position();

    arm.weight = 0.5f;
    Frame();
    Vector3 half = a.hand->Position();
    // If a solve began from the last solved pose, half weight would creep closer to the target
    // every frame, and the hand would leave `half`.
    Frames(5);
    EXPECT_LT(Vec3::Distance(a.hand->Position(), half), 1e-5f); // solved from the same pose each frame
    EXPECT_GT(Vec3::Distance(half, rest), 0.05f);
    EXPECT_GT(Vec3::Distance(half, a.target->Position()), 0.05f);

    arm.weight = 1.f;
    Frame();
    EXPECT_LT(Vec3::Distance(a.hand->Position(), a.target->Position()), 1e-3f);

    arm.enabled = false; // this arm off: back to its own pose
    Frame();
    EXPECT_LT(Vec3::Distance(a.hand->Position(), rest), 1e-5f);
    arm.enabled = true;
    Frame();
    body->SetEnabled(false); // the whole body off (the win pose)
    // Checked before another frame runs, so disabling the component has to restore the pose
    // itself.
    EXPECT_LT(Vec3::Distance(a.hand->Position(), rest), 1e-5f);
    Frames(2);
    EXPECT_LT(Vec3::Distance(a.hand->Position(), rest), 1e-5f);
}

TEST_F(IK, HandTakesTheTargetRotation) {
    Arm a = MakeArm();
    auto* body = a.root->GetGameObject().AddComponent<IKBody>();
    IKArm& arm = body->LeftArm();
    arm.upper = a.shoulder;
    arm.lower = a.elbow;
    arm.hand = a.hand;
    arm.target = a.target;
    // Weights and hint keep their defaults here, so the test also relies on those giving a
    // full-strength position and rotation.
    a.target->SetPosition({-0.2f, 1.2f, 0.35f});
    a.target->SetLocalEulerAngles({-90, 0, 45});
    Frame();
    EXPECT_LT(Quat::Angle(a.hand->Rotation(), a.target->Rotation()), 0.1f);
    EXPECT_LT(Vec3::Distance(a.hand->Position(), a.target->Position()), 1e-3f);
}

} // namespace
