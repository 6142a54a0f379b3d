/*
 * Exercises the camera manager on the rig from the built resources and on small rigs made from
 * inline JSON. The main fixture loads resources and layers, initialises the manager, counts its
 * change and blend-ended events, and runs one frame before each test. Activating a phase switches
 * exactly one virtual camera on, and the brain picks it up on the next frame and blends.
 * Retargeting also needs frames to complete, since the cameras are disabled in between. The
 * manager and its events are static, so handlers are cleared around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Motion.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraConstantWidth.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFeedbacks.h"
#include "game/camera/CameraManager.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

namespace {

// The shipped rig, from the built resources store.
class CameraRig : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The resource root has to be set before the layers are read and the rig is loaded, as
        // both come from it.
        engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        ASSERT_TRUE(engine::Layers::DefineFromResources());
        try {
            CameraManager::Init();
        } catch (...) {
            // An exception alone would say little about a broken rig, so the engine's log is added
            // to the test output before rethrowing.
            for (auto& [level, text] : logged) ADD_FAILURE() << text;
            throw;
        }
        controller = CameraManager::Controller();
        ASSERT_NE(controller, nullptr);
        changed = 0;
        blendEnded = 0;
        // The counters are attached after Init and before the first frame. Clearing first drops
        // any handlers already attached, so each event counts once.
        CameraManager::OnCameraChanged.Clear();
        CameraManager::OnCameraBlendEnded.Clear();
        CameraManager::OnCameraChanged.Add([this] { ++changed; });
        CameraManager::OnCameraBlendEnded.Add([this] { ++blendEnded; });
        Frame(); // the rig's first active frame
    }
    // The handlers capture this fixture, while the events are static and outlive it. They have to
    // go before the fixture does, or a later event would call into a destroyed object.
    void TearDown() override {
        CameraManager::OnCameraChanged.Clear();
        CameraManager::OnCameraBlendEnded.Clear();
        EngineTest::TearDown();
    }
    int ActivePhaseCameras() const {
        int n = 0;
        // Adds the bool as 0 or 1. It reads the object's own switch, not whether the camera
        // component is enabled; retargeting changes the latter.
        for (const CameraItem& item : controller->Cameras()) n += item.camera->GetGameObject().ActiveSelf();
        return n;
    }
    // Returns null when the rig has no entry for the phase, so callers can test for it.
    engine::VirtualCamera* PhaseCamera(CameraTypeEnum type) const {
        for (const CameraItem& item : controller->Cameras())
            if (item.type == type) return item.camera.Get();
        return nullptr;
    }
    engine::Transform* Target(const char* name, engine::Vector3 pos) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        return &go->GetTransform();
    }

    CameraController* controller = nullptr;
    int changed = 0;
    int blendEnded = 0;
};

TEST_F(CameraRig, ShippedRigHasAViewPerPhaseAMainCameraWithBrainAndAShake) {
    ASSERT_NE(CameraManager::Main(), nullptr);
    EXPECT_EQ(CameraManager::Main()->GetGameObject().Tag(), "MainCamera");
    EXPECT_NE(controller->Brain(), nullptr);
    EXPECT_NE(controller->UICamera(), nullptr);
    EXPECT_NE(CameraManager::Feedbacks(), nullptr);
    for (CameraTypeEnum t : {CameraTypeEnum::START, CameraTypeEnum::PLAY, CameraTypeEnum::FINISH})
        EXPECT_NE(PhaseCamera(t), nullptr) << CameraTypeName(t);
    // A fresh rig shows no phase until one is activated, even after its first frame.
    EXPECT_EQ(ActivePhaseCameras(), 0);
}

TEST_F(CameraRig, InitAgainKeepsTheRigAndRelaysEachEventOnce) {
    CameraManager::Init();
    CameraManager::Init();
    EXPECT_EQ(CameraManager::Controller(), controller);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<CameraController>(true).size(), 1u);
    CameraManager::Activate(CameraTypeEnum::START);
    Frame();
    // Init has run three times by now, counting SetUp. If each run had connected the manager to
    // the brain again, one switch would be counted more than once.
    EXPECT_EQ(changed, 1);
}

TEST_F(CameraRig, ActivatingAPhaseLeavesExactlyOneCameraOnAndTheBrainBlendsToIt) {
    CameraManager::Activate(CameraTypeEnum::START);
    Frame();
    EXPECT_EQ(controller->Brain()->ActiveVirtualCamera(), PhaseCamera(CameraTypeEnum::START));
    EXPECT_EQ(changed, 1);

    CameraManager::Activate(CameraTypeEnum::PLAY);
    // Both calls come before the next frame, so the brain sees a single change and the counter
    // goes from 1 to 2, not 3.
    CameraManager::Activate(CameraTypeEnum::PLAY); // again: off and on, still one
    EXPECT_EQ(ActivePhaseCameras(), 1);
    ASSERT_NE(CameraManager::GetActiveCamera(), nullptr);
    EXPECT_EQ(CameraManager::GetActiveCamera()->type, CameraTypeEnum::PLAY);
    Frame();
    EXPECT_EQ(controller->Brain()->ActiveVirtualCamera(), PhaseCamera(CameraTypeEnum::PLAY));
    EXPECT_EQ(changed, 2);
    const float blend = controller->Brain()->ActiveBlendDuration();
    ASSERT_GT(blend, 0.f);

    // The blend-ended event comes once the blend's time has passed, not before.
    int blendEndedBefore = blendEnded;
    // Frames run at 60 per second by default. For a one-second blend this runs 54 frames without
    // the event, then 12 more take it past the end, where exactly one must arrive. The margin of
    // six frames on each side absorbs the frame that picked the camera and any rounding.
    Frames(static_cast<int>(blend * 60.f) - 6);
    EXPECT_EQ(blendEnded, blendEndedBefore);
    Frames(12);
    EXPECT_EQ(blendEnded, blendEndedBefore + 1);
}

// A rig of one start camera and no main camera, made from data.
class SmallRig : public testing_support::EngineTest {
protected:
    // `cameras` is pasted into the JSON as it stands, so it has to be a complete array. A ref of
    // "Start" resolves to the child object defined here, which begins inactive. The returned
    // controller belongs to the instantiated copy.
    CameraController* Make(const std::string& cameras) {
        const std::string rig = R"({"name": "Rig", "components": [{"type": "CameraController", "_cameras": )" +
                                cameras + R"(}], "children": [{"name": "Start", "active": false,
            "components": [{"type": "VirtualCamera"}]}]})";
        engine::GameObject* tpl = engine::ObjectLoader::LoadTemplate(
            "rig.prefab.json", {reinterpret_cast<const uint8_t*>(rig.data()), rig.size()});
        return engine::Instantiate(*tpl)->GetComponent<CameraController>();
    }
};

TEST_F(SmallRig, UnknownPhaseFailsNamingIt) {
    CameraController* c = Make(R"([{"type": "START", "camera": {"ref": "Start"}}])");
    try {
        c->SetActive(CameraTypeEnum::FINISH);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Cant find camera with type FINISH");
    }
    // A missing camera item is a different error from an unknown phase: this one throws a null
    // reference.
    EXPECT_THROW(c->SetActive(nullptr), engine::NullReferenceException);
}

TEST_F(SmallRig, FirstFrameFailsWithoutAMainCameraOrWithAnEmptyEntry) {
    Make(R"([{"type": "START", "camera": {"ref": "Start"}}])");
    // The rig's checks run on its first frame, and their errors are found in the log; they do not
    // reach the test as exceptions.
    Frame();
    EXPECT_TRUE(LoggedContains("MainCamera is null"));
    // The log is emptied so that the next search can match only what the second rig writes.
    logged.clear();
    // The entry names a phase but no camera. The message gives the entry's index, since there is
    // no camera name to give.
    Make(R"([{"type": "START"}])");
    Frame();
    EXPECT_TRUE(LoggedContains("camera 0 has no virtual camera"));
}

TEST_F(CameraRig, TargetSetTwiceInOneFrameEndsWithTheLaterOne) {
    engine::Transform* a = Target("A", {0, 0, 0});
    engine::Transform* b = Target("B", {5, 0, 0});
    CameraManager::Activate(CameraTypeEnum::PLAY);
    CameraManager::SetTarget(a);
    CameraManager::SetTarget(b);
    // While the targets change every camera is off.
    for (const CameraItem& item : controller->Cameras()) EXPECT_FALSE(item.camera->IsEnabledSelf());
    // Switching the cameras back on waits for later frames. Both SetTarget calls share that wait,
    // so an earlier pending switch must not bring back A.
    Frames(2);
    for (const CameraItem& item : controller->Cameras()) {
        EXPECT_TRUE(item.camera->IsEnabledSelf());
        EXPECT_EQ(item.camera->Follow(), b);
        EXPECT_EQ(item.camera->LookAt(), b);
    }
    EXPECT_EQ(CameraManager::GetTarget(), b);
    // A single transform is followed directly, so no group is involved.
    EXPECT_EQ(CameraManager::GetTargetGroup(), nullptr);
}

TEST_F(CameraRig, GroupTargetsGetTheirWeightsOrOnesAndTooFewParametersFail) {
    engine::Transform* a = Target("A", {0, 0, 0});
    engine::Transform* b = Target("B", {4, 0, 0});
    CameraManager::Activate(CameraTypeEnum::FINISH);
    std::vector<CameraGroupTargetParameters> one{{2.f, 3.f}};
    try {
        // Two targets with one set of parameters: the count is checked and the call fails instead
        // of filling in the rest.
        CameraManager::SetTarget({a, b}, &one);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Parameters array length less then elements count");
    }

    // Without parameters each target gets weight 1 and radius 1, so all count equally. The call
    // also shows that the manager still works after the refused one.
    CameraManager::SetTarget({a, b});
    Frames(2);
    engine::TargetGroup* group = CameraManager::GetTargetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGameObject().Name(), "TargetGroup");
    // The group object is created at run time as a child of the controller, so it belongs to the
    // rig.
    EXPECT_EQ(group->GetTransform().Parent(), &controller->GetTransform());
    ASSERT_EQ(group->Targets().size(), 2u);
    EXPECT_FLOAT_EQ(group->Targets()[1].weight, 1.f);
    EXPECT_FLOAT_EQ(group->Targets()[1].radius, 1.f);

    std::vector<CameraGroupTargetParameters> both{{3.f, 0.5f}, {1.f, 2.f}};
    // The same group is refilled: still the same pointer, now with the new weights and radii, and
    // its transform moves to the weighted centre.
    CameraManager::SetTarget({a, b}, &both);
    Frames(2);
    EXPECT_EQ(CameraManager::GetTargetGroup(), group); // made once, reused
    EXPECT_FLOAT_EQ(group->Targets()[0].weight, 3.f);
    EXPECT_FLOAT_EQ(group->Targets()[1].radius, 2.f);
    EXPECT_NEAR(group->GetTransform().Position().x, 1.f, 1e-4f); // (3*0 + 1*4) / 4
}

// The views the game is framed by: start close behind the runner, play
// behind and above with the pile in sight, finish wide and high.
TEST_F(CameraRig, PhaseViewsSitBehindAndAboveTheRunnerTheFinishWidest) {
    engine::Transform* runner = Target("Runner", {3, 0, 20});
    runner->SetRotation(engine::Quat::Euler(0.f, 90.f, 0.f)); // running along +x
    CameraManager::SetTarget(runner);
    std::map<CameraTypeEnum, engine::Vector3> seen;
    for (CameraTypeEnum t : {CameraTypeEnum::START, CameraTypeEnum::PLAY, CameraTypeEnum::FINISH}) {
        CameraManager::Activate(t);
        // At 60 frames per second this is four seconds, long enough for the position to be judged
        // without leftovers from the previous phase.
        Frames(240); // blend and damping settle
        // Turning the offset by the inverse of the runner's rotation puts it in the runner's own
        // frame. Negative z then means behind and positive y above, whatever way the runner faces;
        // here it faces world +x.
        engine::Vector3 local = engine::Quat::Inverse(runner->Rotation()) * (CameraManager::Main()->GetTransform().Position() -
                                                                            runner->Position());
        seen[t] = local;
        EXPECT_LT(local.z, -3.f) << CameraTypeName(t) << ": behind";
        EXPECT_GT(local.y, 2.f) << CameraTypeName(t) << ": above";
        // The runner is in the middle third of the picture's width.
        engine::Vector3 vp = CameraManager::Main()->WorldToViewportPoint(runner->Position() + engine::Vector3(0, 1, 0));
        EXPECT_GT(vp.x, 0.2f) << CameraTypeName(t);
        EXPECT_LT(vp.x, 0.8f) << CameraTypeName(t);
        // A positive depth means the point is in front of the camera. Without this check a point
        // behind it could still have an x within range.
        EXPECT_GT(vp.z, 0.f) << CameraTypeName(t);
    }
    // Distance from the runner has to grow from start to play to finish. Retuning one view in the
    // rig can break this order even when that view looks fine alone.
    EXPECT_GT(engine::Vec3::Magnitude(seen[CameraTypeEnum::PLAY]), engine::Vec3::Magnitude(seen[CameraTypeEnum::START]));
    EXPECT_GT(engine::Vec3::Magnitude(seen[CameraTypeEnum::FINISH]), engine::Vec3::Magnitude(seen[CameraTypeEnum::PLAY]));
}

TEST_F(CameraRig, SwitchCamerasCycleAndRejectAnIndexOutside) {
    controller->SetSwitchCamera(0);
    EXPECT_EQ(CameraManager::GetActiveCamera()->type, CameraTypeEnum::START);
    // Two steps from START reach FINISH, and the third wraps round to START. With three cameras
    // the valid indices are 0 to 2, so 3 and -1 are both refused.
    controller->ChangeSwitchCamera();
    controller->ChangeSwitchCamera();
    EXPECT_EQ(CameraManager::GetActiveCamera()->type, CameraTypeEnum::FINISH);
    controller->ChangeSwitchCamera();
    EXPECT_EQ(CameraManager::GetActiveCamera()->type, CameraTypeEnum::START);
    EXPECT_EQ(ActivePhaseCameras(), 1);
    EXPECT_THROW(controller->SetSwitchCamera(3), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(controller->SetSwitchCamera(-1), engine::ArgumentOutOfRangeException);
}

TEST_F(CameraRig, ShakeMovesTheBrainsOutput) {
    CameraManager::Activate(CameraTypeEnum::PLAY);
    Frame();
    CameraManager::Feedbacks()->Shake();
    // Checked without a frame in between: the shake is registered with the brain by the call
    // itself.
    EXPECT_TRUE(controller->Brain()->IsShaking());
}

TEST_F(CameraRig, ShakesPlayedAreCountedAndNoneWithMotionReduced) {
    CameraManager::Activate(CameraTypeEnum::PLAY);
    Frame();
    // The count is static and may already be above zero, so the test compares with a starting
    // value.
    const uint32_t before = CameraManager::ShakesPlayed();
    CameraManager::Feedbacks()->Shake();
    EXPECT_EQ(CameraManager::ShakesPlayed(), before + 1);
    engine::Motion::SetReduced(true);
    CameraManager::Feedbacks()->Shake();
    // Reduced motion is a global setting, so it is switched back before the last check. The
    // suppressed shake must not be counted either.
    engine::Motion::SetReduced(false);
    EXPECT_EQ(CameraManager::ShakesPlayed(), before + 1);
}

TEST_F(CameraRig, MainCameraProjectionIsCopiedToItsChildCameras) {
    engine::Camera* main = CameraManager::Main();
    main->SetFieldOfView(47.f);
    // The copy to the child cameras happens during a frame, not when the field of view is set.
    Frame();
    EXPECT_FLOAT_EQ(controller->UICamera()->FieldOfView(), main->FieldOfView());
    EXPECT_EQ(controller->UICamera()->Orthographic(), main->Orthographic());
}

TEST_F(CameraRig, ConstantWidthKeepsTheDesignWidthOnNarrowerScreens) {
    auto* width = CameraManager::Main()->GetGameObject().GetComponent<CameraConstantWidth>();
    ASSERT_NE(width, nullptr);
    // 360 by 640 is a ratio of 0.5625, at which the initial field of view applies unchanged. Apply
    // also writes it to every virtual camera, since the brain hands the active camera's lens on to
    // the main camera.
    engine::Screen::SetSize(360, 640);
    width->Apply();
    EXPECT_NEAR(CameraManager::Main()->FieldOfView(), width->InitialFov(), 1e-3f);
    for (const CameraItem& item : controller->Cameras())
        EXPECT_NEAR(item.camera->Lens().fieldOfView, width->InitialFov(), 1e-3f);

    // The ratio falls to 0.45, so the vertical angle has to grow to keep the same width in view.
    engine::Screen::SetSize(360, 800);
    width->Apply();
    const float narrow = CameraManager::Main()->FieldOfView();
    EXPECT_GT(narrow, width->InitialFov() + 1.f);
    // Same horizontal angle as the design shape shows.
    const float rad = 3.14159265f / 180.f;
    // Horizontal from vertical: twice the arctangent of tan(half the vertical angle) times width
    // over height. A vertical 60 degrees would give about 29.1 at this shape.
    const float horizontal = 2.f * std::atan(std::tan(narrow * rad / 2.f) * 360.f / 800.f) / rad;
    EXPECT_NEAR(horizontal, width->HorizontalFov(), 1e-2f);
    // The screen size is shared state; 405 by 720 has the 0.5625 ratio again.
    engine::Screen::SetSize(405, 720);
}

// Uses the plain engine fixture so that no rig is loaded beforehand; the manager can then be
// called before Init and pointed at other resources.
class CameraManagerAlone : public testing_support::EngineTest {};

TEST_F(CameraManagerAlone, NamesWhatItLacksBeforeInitAndWithoutFeedbacks) {
    EXPECT_THROW(CameraManager::Activate(CameraTypeEnum::PLAY), engine::NullReferenceException);
    // This folder holds a rig that loads but has no feedbacks, so Init gets past creating the
    // controller before it fails.
    engine::Resources::SetRoot(TROLLEON_TEST_FIXTURES "/camera");
    try {
        CameraManager::Init();
        FAIL() << "no error";
    } catch (const engine::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "Camera feedbacks is null");
    }
    // The rig itself was made, and a second Init keeps it.
    CameraController* rig = CameraManager::Controller();
    ASSERT_NE(rig, nullptr);
    // The second Init fails for the same reason, but it must find the existing rig and not create
    // another.
    EXPECT_THROW(CameraManager::Init(), engine::NullReferenceException);
    EXPECT_EQ(CameraManager::Controller(), rig);
}

} // namespace
