#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/IKBody.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::Rgb;

namespace {

class RunnerRigRender : public testing_support::RenderTest {};

// The runner in its run cycle reaching with its left hand for a marker.
// The picture is written to runner_rig_reach.png beside the test binary.
TEST_F(RunnerRigRender, RunPoseReachingWithTheLeftHand) {
    Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    GameObject* tpl = Resources::LoadTemplate("Characters/RunnerRig");
    ASSERT_NE(tpl, nullptr);
    GameObject* rig = Instantiate(*tpl);
    Transform& root = rig->GetTransform();
    auto* animator = root.Find("Model")->GetGameObject().GetComponent<Animator>();
    auto* body = root.Find("Model")->GetGameObject().GetComponent<IKBody>();
    Transform* target = root.Find("HandTargets/LeftHandTarget");
    ASSERT_TRUE(animator && body && target);

    // Forward and out to the left, as a hand reaching for a shelf beside the track.
    Vector3 reach(-0.44f, 1.17f, 0.42f);
    target->SetPosition(reach);
    Shape("Floor", Primitives::Plane({6.f, 6.f}), Lit({0.75f, 0.75f, 0.72f, 1.f}), {0, 0, 0});
    // A red marker at the goal: covered by the hand when it gets there.
    Shape("Marker", Primitives::Box(Vector3(0.05f)), Unlit({0.95f, 0.1f, 0.1f, 1.f}), reach);
    // The product the hand goes for, just past the goal, on a shelf board.
    Shape("Product", Primitives::Box({0.1f, 0.16f, 0.1f}), Lit({0.2f, 0.75f, 0.3f, 1.f}), {-0.56f, 1.17f, 0.47f});
    Shape("Shelf", Primitives::Box({0.5f, 0.03f, 0.6f}), Lit({0.6f, 0.45f, 0.3f, 1.f}), {-0.8f, 1.075f, 0.45f});
    Sun({45.f, 160.f, 0.f}); // from the front, high
    // From the runner's front left, so the reaching arm is seen side on.
    Camera* cam = MakeCamera({-1.2f, 1.6f, 2.9f}, {-0.15f, 1.f, 0.f}, 360, 480, {0.55f, 0.7f, 0.9f, 1.f});
    cam->SetFieldOfView(40.f);

    animator->SetBool("Run", true);
    Frames(24, 1.f / 60.f); // into the cycle, legs apart
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // The other hand rests on its target (the cart handle in the game).
    Transform* rh = root.Find("Model/Hips/Spine/Chest/RightShoulder/RightElbow/RightHand");
    EXPECT_LT(Vec3::Distance(rh->Position(), root.Find("HandTargets/RightHandTarget")->Position()), 1e-3f);
    Picture p = Draw(*cam);
    Screenshot::WritePng(std::string(TROLLEON_BINARY_DIR) + "/runner_rig_reach.png", p);

    Vector3 v = cam->WorldToViewportPoint(reach);
    int px = static_cast<int>(v.x * static_cast<float>(p.width)), py = static_cast<int>(v.y * static_cast<float>(p.height));
    Rgb atGoal = Mean(p, px - 1, py - 1, px + 2, py + 2);
    EXPECT_GT(atGoal.r, 0.3f);
    EXPECT_GT(atGoal.g / atGoal.r, 0.6f); // skin, not the red marker
    // The legs are apart in the run pose: the two feet sit at different depths.
    Transform* lf = root.Find("Model/Hips/LeftHip/LeftKnee/LeftFoot");
    Transform* rf = root.Find("Model/Hips/RightHip/RightKnee/RightFoot");
    EXPECT_GT(std::fabs(lf->Position().z - rf->Position().z), 0.2f);

    // Without the arm IK the marker shows.
    body->SetEnabled(false);
    Frame(1.f / 60.f);
    Picture q = Draw(*cam);
    Rgb bare = Mean(q, px - 1, py - 1, px + 2, py + 2);
    EXPECT_GT(bare.r, 0.8f);
    EXPECT_LT(bare.g / bare.r, 0.25f);
}

} // namespace
