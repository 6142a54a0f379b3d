/*
 * Drives the camera brain frame by frame and checks which virtual camera it picks, how it blends
 * between poses and lenses, and what it reports. The shared fixture builds one main object holding
 * the brain, a lens recorder and a real camera, and logs every activation event. Tests create
 * cameras switched off, turn them on in a chosen order and then step frames, because the brain's
 * choice shows up only after a frame has run. Later tests cover follow and aim damping, weighted
 * target groups, and a rig instantiated from a template, whose references must point into the
 * copy.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace vcam_test {

// An eighth of a second is exact in binary, so eight frames add up to exactly 1 s and the blend
// tests can count frames without rounding drift.
constexpr float DT = 0.125f;

// Records what the brain hands to the main camera's lens.
class LensProbe : public Component, public ILensTarget {
    ENGINE_TYPE(LensProbe)
public:
    static void Reflect(Reflector&) {}
    // Keeps just the latest lens, so a test sees the result of the last frame and not the values
    // in between.
    void ApplyLens(const LensSettings& l) override { last = l; }
    LensSettings last;
};
ENGINE_COMPONENT(LensProbe, Component)

class Cameras : public testing_support::EngineTest {
protected:
    // The brain, the probe and the camera share one object, which lets the tests check that the
    // brain's lens reaches both of the other components.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* main = GameObject::Create("Main Camera");
        brain = main->AddComponent<CameraBrain>();
        lens = main->AddComponent<LensProbe>();
        camera = main->AddComponent<Camera>();
        // The blend duration is read inside the event, so the log shows what a listener would see
        // at that moment. The brain must therefore have set up the new blend before it raises the
        // event: 0 for a cut, 1 for a one-second blend.
        brain->CameraActivated.Add([this](VirtualCamera* in, VirtualCamera* out) {
            changes.push_back({in, out, brain->ActiveBlendDuration()});
        });
    }
    // A still camera at `pos` looking along +z, switched off.
    VirtualCamera* Still(const char* name, Vector3 pos, float fov) {
        GameObject* go = GameObject::Create(name);
        // Switched off before the VirtualCamera is added, so the camera does not become live here.
        // The order in which a test turns its cameras on is what decides ties, and creation order
        // must not interfere.
        go->SetActive(false);
        go->GetTransform().SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        LensSettings l;
        l.fieldOfView = fov;
        v->SetLens(l);
        return v;
    }
    struct Change {
        VirtualCamera* in;
        VirtualCamera* out;
        float duration;
    };
    // These point at components belonging to the main object made in SetUp; the fixture does not
    // delete them.
    CameraBrain* brain = nullptr;
    LensProbe* lens = nullptr;
    Camera* camera = nullptr;
    std::vector<Change> changes;
};

TEST_F(Cameras, BrainBlendsFromAToBOverTheBlendTimeAndReportsIt) {
    brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 1.f});
    VirtualCamera* a = Still("A", {0, 0, 0}, 40);
    VirtualCamera* b = Still("B", {10, 0, 0}, 80);
    a->GetGameObject().SetActive(true);
    // Activation alone raises no event that the test relies on; the brain is given a frame to look
    // at the live cameras before the log is read.
    Frame(DT);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].in, a);
    EXPECT_EQ(changes[0].out, nullptr);
    EXPECT_EQ(changes[0].duration, 0.f); // the first camera is a cut
    EXPECT_EQ(brain->GetTransform().Position(), Vector3(0, 0, 0));

    b->GetGameObject().SetActive(true);
    // This frame spends none of the blend time. The four frames that follow reach 4 * 0.125 = 0.5
    // of the one second, where position is 5 of 10 and field of view is 40 + 0.5 * 40 = 60.
    Frame(DT); // B is picked; the blend starts from A's pose
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].in, b);
    EXPECT_EQ(changes[1].out, a);
    EXPECT_FLOAT_EQ(changes[1].duration, 1.f);
    EXPECT_TRUE(brain->IsBlending());
    Frames(4, DT); // half of the blend: ease-in-out is at 0.5
    EXPECT_NEAR(brain->GetTransform().Position().x, 5.f, 1e-4f);
    EXPECT_NEAR(lens->last.fieldOfView, 60.f, 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), 60.f, 1e-3f);
    Frame(DT); // 0.625: past half, ease-in-out runs ahead of linear
    // A linear blend would be at 10 * 0.625 = 6.25 here, so being past it proves that the style is
    // applied and not just the time.
    EXPECT_GT(brain->GetTransform().Position().x, 6.25f);
    // Five frames were spent, and three more make 1.0. The blend then ends by itself, the pose is
    // B's own, the duration reads 0 again, and no further activation is logged.
    Frames(3, DT);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlendDuration(), 0.f);
    EXPECT_FLOAT_EQ(brain->GetTransform().Position().x, 10.f);
    EXPECT_FLOAT_EQ(lens->last.fieldOfView, 80.f);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Cameras, ReactivatingTheActiveCameraKeepsExactlyOneLiveCamera) {
    VirtualCamera* start = Still("Start", {0, 0, 0}, 60);
    VirtualCamera* play = Still("Play", {0, 5, 0}, 60);
    start->GetGameObject().SetActive(true);
    Frame(DT);
    // What a rig does on "activate START" while START is already on.
    for (VirtualCamera* v : {start, play}) v->GetGameObject().SetActive(false);
    // Start goes off and on between two frames, so the brain finds the same camera as before when
    // it next looks. That is why neither a second event nor a blend is expected.
    start->GetGameObject().SetActive(true);
    Frame(DT);
    EXPECT_EQ(VirtualCamera::Live().size(), 1u);
    EXPECT_EQ(brain->ActiveVirtualCamera(), start);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Cameras, AFrameWithoutLiveCamerasHoldsThePoseAndRaisesNothing) {
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.f});
    VirtualCamera* start = Still("Start", {0, 0, 0}, 60);
    VirtualCamera* play = Still("Play", {0, 10, 0}, 60);
    start->GetGameObject().SetActive(true);
    Frame(DT);
    // A rig giving its cameras a new target: all switched off for a frame, then on.
    for (VirtualCamera* v : {start, play}) v->SetEnabled(false);
    // With no live camera the brain keeps the last one as its active camera and leaves its
    // transform alone. Dropping it here would make the return below look like a change and start a
    // blend.
    Frame(DT);
    EXPECT_EQ(brain->ActiveVirtualCamera(), start);
    EXPECT_EQ(brain->GetTransform().Position(), Vector3(0, 0, 0));
    for (VirtualCamera* v : {start, play}) v->SetEnabled(true);
    Frame(DT);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(brain->IsBlending());

    // A camera that comes back other than the last blends from the held pose.
    start->GetGameObject().SetActive(false);
    // The empty frame matters: the brain still remembers Start when Play arrives, so the event
    // names Start as the outgoing camera even though it is already off.
    Frame(DT);
    play->GetGameObject().SetActive(true);
    Frame(DT);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].in, play);
    EXPECT_EQ(changes[1].out, start);
    EXPECT_TRUE(brain->IsBlending());
}

TEST_F(Cameras, PriorityWinsAndTheLastActivatedBreaksTies) {
    VirtualCamera* a = Still("A", {0, 0, 0}, 60);
    VirtualCamera* b = Still("B", {1, 0, 0}, 60);
    VirtualCamera* c = Still("C", {2, 0, 0}, 60);
    // C is switched on last and still loses to B, so the priority the cameras get by default is
    // higher than 5. Only once A and B are both off does C take over.
    c->SetPriority(5);
    a->GetGameObject().SetActive(true);
    b->GetGameObject().SetActive(true);
    c->GetGameObject().SetActive(true);
    Frame(DT);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // Both calls happen before the next frame, yet they count: the activation order is updated
    // when a camera is enabled, not when the brain looks. A thus moves ahead of B at equal
    // priority.
    a->SetEnabled(false);
    a->SetEnabled(true); // enabling again counts as activating
    Frame(DT);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    a->GetGameObject().SetActive(false);
    b->GetGameObject().SetActive(false);
    Frame(DT);
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
}

TEST_F(Cameras, SwitchingMidBlendStartsFromTheBlendedPose) {
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.f});
    VirtualCamera* a = Still("A", {0, 0, 0}, 60);
    VirtualCamera* b = Still("B", {8, 0, 0}, 60);
    a->GetGameObject().SetActive(true);
    Frame(DT);
    b->GetGameObject().SetActive(true);
    // Five frames, not four, since the first one only picks B and starts the blend.
    Frames(5, DT); // 0.5 of the way: x = 4
    EXPECT_NEAR(brain->GetTransform().Position().x, 4.f, 1e-4f);
    b->GetGameObject().SetActive(false); // back to A
    Frame(DT);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_NEAR(brain->GetTransform().Position().x, 4.f, 1e-4f); // no jump
    // The new blend runs from the captured x = 4 to A's 0, so its halfway point is 2. Starting
    // from B's own pose would give 8 * 0.5 = 4 instead.
    Frames(4, DT);
    EXPECT_NEAR(brain->GetTransform().Position().x, 2.f, 1e-4f);
}

TEST_F(Cameras, ShakeMovesTheOutputButNotTheVirtualCameras) {
    VirtualCamera* a = Still("A", {0, 1, -5}, 60);
    a->GetGameObject().SetActive(true);
    Frame(DT);
    brain->Shake({0.5f, 3.f, 10.f, 0.5f});
    Vector3 vcamPos = a->GetTransform().Position();
    Quaternion vcamRot = a->GetTransform().Rotation();
    // The three frames are combined because the shake offset can be close to zero in any single
    // one of them.
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        Frame(0.05f);
        moved = moved || Vec3::Distance(brain->GetTransform().Position(), vcamPos) > 0.01f;
        EXPECT_EQ(a->GetTransform().Position(), vcamPos);
        EXPECT_EQ(a->GetTransform().Rotation(), vcamRot);
        // The blended state is kept apart from the shaken output. If the offset were written back
        // into it, the shake would build up and the final position would not return exactly to the
        // camera's.
        EXPECT_EQ(brain->BlendedState().position, vcamPos);
    }
    EXPECT_TRUE(moved);
    // Together with the three frames above this makes 0.65 s, by which time the shake has run out
    // and the output equals the camera's position with nothing left over.
    Frames(10, 0.05f);
    EXPECT_FALSE(brain->IsShaking());
    EXPECT_EQ(brain->GetTransform().Position(), vcamPos);
}

TEST_F(Cameras, FollowAndLookAtWithDampingAndDeadZone) {
    GameObject* runner = GameObject::Create("Runner");
    // A yaw of 90 degrees turns local +z into world +x, so the offset (0, 2, -5) lands at world
    // (-5, 2, 0). An offset applied in world axes would fail the first distance check.
    runner->GetTransform().SetEulerAngles({0, 90, 0}); // facing +x
    VirtualCamera* v = Still("Play", {0, 0, 0}, 60);
    v->SetFollow(&runner->GetTransform());
    v->SetLookAt(&runner->GetTransform());
    v->SetFollowOffset({0, 2, -5});     // behind and above, in the runner's frame
    // Damping is set per local axis: x takes 0.5 s, while zero on y and z makes those axes follow
    // at once.
    v->SetFollowDamping({0.5f, 0.f, 0.f});
    v->SetAimOffset({0, 1, 0});
    v->SetDeadZoneAngle(5.f);
    v->GetGameObject().SetActive(true);
    Frame(DT); // activation jumps to the targets
    EXPECT_LT(Vec3::Distance(v->GetTransform().Position(), {-5, 2, 0}), 1e-4f);
    Vector3 aimDir = Vec3::Normalized(Vector3(0, 1, 0) - Vector3(-5, 2, 0));
    EXPECT_LT(Vec3::Angle(v->GetTransform().Forward(), aimDir), 0.01f);

    runner->GetTransform().SetPosition({0, 0, 1}); // 1 m sideways (the runner's local x is world -z)
    // Two frames of 0.25 s add up to the full damping time, so the sideways metre is 99% covered
    // and z is about 0.99.
    Frames(2, 0.25f);
    // Local x damped over 0.5 s covers 99%; local y and z are rigid.
    EXPECT_NEAR(v->GetTransform().Position().z, 0.99f, 1e-3f);
    EXPECT_NEAR(v->GetTransform().Position().x, -5.f, 1e-4f);
    // The aim moved less than the dead zone: the rotation stays.
    Quaternion before = v->GetTransform().Rotation();
    // The target is now about 0.21 m to the side at roughly 5 m distance, some 2.4 degrees, which
    // is inside the 5 degree dead zone. The tiny frame keeps the follow movement from adding a
    // turn of its own.
    runner->GetTransform().SetPosition({0, 0, 1.2f});
    Frame(0.001f);
    EXPECT_LT(Quat::Angle(before, v->GetTransform().Rotation()), 1e-3f);
}

TEST_F(Cameras, TargetGroupCentreAndRadius) {
    GameObject* g = GameObject::Create("TargetGroup");
    auto* group = g->AddComponent<TargetGroup>();
    Transform* a = &GameObject::Create("A")->GetTransform();
    Transform* b = &GameObject::Create("B")->GetTransform();
    Transform* c = &GameObject::Create("C")->GetTransform();
    a->SetPosition({0, 0, 0});
    b->SetPosition({4, 0, 0});
    c->SetPosition({100, 0, 0});
    group->AddMember(a, 1.f, 1.f);
    group->AddMember(b, 3.f, 0.5f);
    group->AddMember(c, 0.f, 1.f); // no weight: ignored
    // The centre is the weighted mean, (1 * 0 + 3 * 4) / 4 = 3. The radius is the largest of
    // distance plus member radius: A gives 3 + 1 = 4, B gives 1 + 0.5 = 1.5. C, 97 away, would
    // dominate if its zero weight did not exclude it.
    EXPECT_EQ(group->Centre(), Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(group->BoundingRadius(), 4.f); // A: 3 away + radius 1
    Frame(DT);
    EXPECT_EQ(g->GetTransform().Position(), Vector3(3, 0, 0));
    // The member is destroyed without being removed from the group, so the group itself has to
    // skip dead targets. B alone remains, which puts the centre at 4 and leaves the radius at B's
    // own 0.5.
    World::DestroyImmediate(&a->GetGameObject());
    EXPECT_EQ(group->Centre(), Vector3(4, 0, 0));
    EXPECT_FLOAT_EQ(group->BoundingRadius(), 0.5f);
    // Moves the group's transform to 4 while B still exists; the last check depends on that
    // position being held once the group is empty.
    Frame(DT);
    World::DestroyImmediate(&b->GetGameObject());
    EXPECT_TRUE(group->IsEmpty());
    Frame(DT);
    EXPECT_EQ(g->GetTransform().Position(), Vector3(4, 0, 0)); // an empty group stays put
}

} // namespace vcam_test

namespace vcam_test {

TEST_F(Cameras, RigFromATemplateKeepsItsFieldsAndPointsIntoItsCopy) {
    GameObject* tpl = Resources::LoadTemplate("Test/CameraRig");
    ASSERT_NE(tpl, nullptr);
    // The expectations compare against objects found below this copy. A reference still aimed at
    // the template's Target would be a different pointer and fail.
    GameObject* rig = Instantiate(*tpl);
    Transform& r = rig->GetTransform();
    auto* rigBrain = r.Find("Main Camera")->GetGameObject().GetComponent<CameraBrain>();
    auto* play = r.Find("Play")->GetGameObject().GetComponent<VirtualCamera>();
    auto* group = r.Find("Group")->GetGameObject().GetComponent<TargetGroup>();
    auto* feedbacks = r.Find("Feedbacks")->GetGameObject().GetComponent<FeedbackPlayer>();
    Transform* target = r.Find("Target");
    ASSERT_TRUE(rigBrain && play && group && feedbacks && target);
    EXPECT_EQ(rigBrain->DefaultBlend().style, CameraBlendStyle::Linear);
    EXPECT_FLOAT_EQ(rigBrain->DefaultBlend().time, 0.75f);
    EXPECT_EQ(play->Priority(), 12);
    EXPECT_EQ(play->Follow(), target);
    EXPECT_FLOAT_EQ(play->Lens().fieldOfView, 50.f);
    ASSERT_EQ(group->Targets().size(), 1u);
    EXPECT_EQ(group->Targets()[0].target.Get(), target);
    ASSERT_EQ(feedbacks->Feedbacks().size(), 3u);
    EXPECT_EQ(feedbacks->Feedbacks()[1].target.Get(), target);
    EXPECT_EQ(feedbacks->Feedbacks()[2].type, FeedbackType::Particles);

    play->GetGameObject().SetActive(true);
    Frame(DT);
    EXPECT_EQ(rigBrain->ActiveVirtualCamera(), play);
    EXPECT_LT(Vec3::Distance(rigBrain->GetTransform().Position(), {0, 3, 4}), 1e-4f);
    feedbacks->Play(target->Position(), 1.f);
    // The fixture's main camera has a brain as well, so two exist here. The shake is looked up on
    // the one that Main() returns, and it must be listed at once, with no frame in between.
    ASSERT_EQ(CameraBrain::Main()->ActiveShakes().size(), 1u);
    EXPECT_FLOAT_EQ(CameraBrain::Main()->ActiveShakes()[0].amplitude, 0.4f);
}

} // namespace vcam_test
