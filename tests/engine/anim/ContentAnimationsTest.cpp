/*
 * Checks stored animation controllers and a character template against what code relies on: the
 * names and types of parameters, the motion of windows that open and close, and a rig whose arm
 * follows a target. The fixture moves the resource root to other content, and the tests load from
 * it by name, step frames of 0.05 s and measure the outcome. They depend on that content as much
 * as on the engine, so a renamed parameter, state or bone, or a clip of another length, can fail
 * them with no change in code.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IKBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace content_anim_test {

// Takes the AnimationComplete event of a clip and counts how often it arrives.
class CompletionProbe : public Behaviour {
    ENGINE_TYPE(CompletionProbe)
public:
    static void Reflect(Reflector&) {}
    void AnimationComplete() { ++calls; }
    int calls = 0;
};
ENGINE_COMPONENT(CompletionProbe, Behaviour)
ENGINE_ANIMATION_EVENT(CompletionProbe, AnimationComplete)

constexpr float DT = 0.05f;

class ContentAnimations : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base class sets the root to the test fixtures, so the new root has to be set after
        // it.
        EngineTest::SetUp();
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    }
};

TEST_F(ContentAnimations, ControllersCarryTheParametersTheGameSets) {
    using T = AnimatorParameterType;
    struct Case {
        const char* controller;
        const char* parameter;
        T type;
    } cases[] = {{"Runner", "Run", T::Bool},         {"Runner", "Win", T::Trigger},
                 {"Runner", "Lose", T::Trigger},     {"Runner", "IdleIndex", T::Int},
                 {"Shopper", "IdleIndex", T::Int},
                 {"Door", "IsOpen", T::Trigger},     {"Window", "Animation", T::Int},
                 {"Window", "OpenTrigger", T::Trigger}, {"Window", "CloseTrigger", T::Trigger},
                 {"PulsingButton", "Pulsing", T::Bool}};
    for (const Case& c : cases) {
        auto ctrl = Resources::LoadShared<AnimatorController>(std::string("Animations/") + c.controller);
        ASSERT_NE(ctrl, nullptr) << c.controller;
        int i = ctrl->FindParameter(Animator::StringToHash(c.parameter));
        // A negative index means that the parameter is missing; stopping here keeps it from being
        // used as an index into the list below.
        ASSERT_GE(i, 0) << c.controller << " " << c.parameter;
        EXPECT_EQ(ctrl->Parameters()[static_cast<size_t>(i)].type, c.type) << c.controller << " " << c.parameter;
    }
}

TEST_F(ContentAnimations, WindowsOpenAndCloseInFourDirectionsAndReportEachEnd) {
    auto ctrl = Resources::LoadShared<AnimatorController>("Animations/Window");
    ASSERT_NE(ctrl, nullptr);
    // The position in this array is the value given to the Animation parameter. The dot product of
    // a window's position with its entry tells how far out it is on that side, whatever the
    // direction.
    Vector3 sides[] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}}; // Top, Bottom, Left, Right
    for (int dir = 0; dir < 4; ++dir) {
        GameObject* go = GameObject::Create("Window");
        RectTransform* rect = nullptr;
        // This picks 1 and 3, Bottom and Right; the others keep a plain transform, so both kinds
        // go through the same controller.
        if (dir & 1) { // half of them as UI windows filling a canvas
            GameObject* canvas = GameObject::Create("Canvas");
            auto& root = static_cast<RectTransform&>(canvas->ReplaceTransform(RectTransform::StaticType()));
            root.SetRootRect({360.f, 640.f});
            rect = &static_cast<RectTransform&>(go->ReplaceTransform(RectTransform::StaticType()));
            // The window gets its parent before Stretch, which fits it to the canvas; the size is
            // compared with the canvas again after the opening.
            rect->SetParent(&root, false);
            rect->Stretch();
        }
        auto* a = go->AddComponent<Animator>();
        a->SetController(ctrl);
        a->SetUnscaledTime(true);
        auto* probe = go->AddComponent<CompletionProbe>();
        Frame(DT);
        a->SetInteger("Animation", dir);
        a->SetTrigger("OpenTrigger");
        Frame(DT);
        EXPECT_GT(glm::dot(go->GetTransform().LocalPosition(), sides[dir]), 100.f) << dir; // coming in from its side
        // Seven frames since the trigger, 0.35 s, must be enough for the window to come to rest at
        // its place and for the clip to report its end once.
        Frames(6, DT);
        EXPECT_EQ(probe->calls, 1) << dir;
        EXPECT_LT(glm::length(go->GetTransform().LocalPosition()), 1e-3f) << dir;
        if (rect) {
            EXPECT_LT(glm::length(rect->AnchoredPosition()), 1e-3f) << dir; // it fills the canvas again
            EXPECT_EQ(rect->Size(), Vector2(360.f, 640.f)) << dir;
        }
        // Another half second at rest must bring no second report.
        Frames(10, DT);
        EXPECT_EQ(a->CurrentStateName(), "Shown");
        EXPECT_EQ(probe->calls, 1) << dir;
        a->SetTrigger("CloseTrigger");
        // The window leaves by the side it came from, more than 400 units out, and the closing
        // clip reports its end too, which brings the count to 2.
        Frames(8, DT);
        EXPECT_EQ(probe->calls, 2) << dir;
        EXPECT_GT(glm::dot(go->GetTransform().LocalPosition(), sides[dir]), 400.f) << dir;
    }
}

TEST_F(ContentAnimations, RunnerRigRunsAndReachesWithItsLeftHand) {
    GameObject* tpl = Resources::LoadTemplate("Characters/RunnerRig");
    ASSERT_NE(tpl, nullptr);
    // The loaded template is only the pattern; the test moves and steps a copy of it.
    GameObject* rig = Instantiate(*tpl);
    Transform& root = rig->GetTransform();
    auto* animator = root.Find("Model")->GetGameObject().GetComponent<Animator>();
    auto* body = root.Find("Model")->GetGameObject().GetComponent<IKBody>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(body, nullptr);
    Transform* leftHand = root.Find("Model/Hips/Spine/Chest/LeftShoulder/LeftElbow/LeftHand");
    Transform* leftShoulder = root.Find("Model/Hips/Spine/Chest/LeftShoulder");
    Transform* target = root.Find("HandTargets/LeftHandTarget");
    Transform* leftKnee = root.Find("Model/Hips/LeftHip/LeftKnee");
    // The paths spell out each bone from the root down. A renamed one gives null and ends the test
    // here, before it is used.
    ASSERT_TRUE(leftHand && target && leftKnee && leftShoulder);

    animator->SetBool("Run", true);
    target->SetPosition({-0.3f, 1.1f, 0.3f}); // forward and left, within reach all through the cycle
    // Both start beyond the reach of an angle, so the first frame sets them.
    float kneeMin = 1e9f, kneeMax = -1e9f;
    for (int i = 0; i < 30; ++i) {
        Frame(DT);
        float k = leftKnee->LocalEulerAngles().x;
        kneeMin = std::min(kneeMin, k);
        kneeMax = std::max(kneeMax, k);
        // The first six frames, 0.3 s, are not measured. From then on the hand must be on the
        // target in each frame, although the running clip moves the body under it.
        if (i > 5) {
            EXPECT_LT(Vec3::Distance(leftHand->Position(), target->Position()), 1e-3f) << i;
        }
    }
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // A clip that stands still would leave the knee's range near 0 and could still pass the state
    // check above.
    EXPECT_GT(kneeMax - kneeMin, 30.f); // the legs cycle

    target->SetPosition({-0.35f, 1.0f, 3.f}); // far ahead: the arm points at it, straight
    Frame(DT);
    // The target is out of reach, so the hand stops at the full length of the arm, 0.54 from the
    // shoulder.
    EXPECT_NEAR(Vec3::Distance(leftShoulder->Position(), leftHand->Position()), 0.54f, 1e-3f);

    // While enabled, the body would go on pulling the hand to the target, and the height compared
    // below would say nothing about the pose.
    body->SetEnabled(false); // the win pose raises the arms
    // Run is still true here, so the trigger must lead out of Run in spite of it.
    animator->SetTrigger("Win");
    Frames(10, DT);
    EXPECT_EQ(animator->CurrentStateName(), "Win");
    EXPECT_GT(leftHand->Position().y, leftShoulder->Position().y);
}

} // namespace content_anim_test
