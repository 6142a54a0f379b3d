#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/gameplay/track/PlayerMovement.h"
#include "game/gameplay/track/PlayerTrack.h"
#include "tests/game/gameplay/RunFixture.h"

using namespace engine;
using namespace game;

namespace {

class TrackMovementTest : public testing_support::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        track = Spawn<PlayerTrack>("Gameplay/Track");
        movement = Spawn<PlayerMovement>("Gameplay/Mover");
        input = movement->GetComponent<PlayerInput>();
        Frame();
        movement->SetTrack(track);
    }
    float Width() const { return static_cast<float>(Screen::Width()); }
    // A finger put down mid-screen, moved by `fractions` of the screen width
    // (one move per frame) and lifted.
    void Drag(std::initializer_list<float> fractions) {
        Vector2 p(Width() * 0.5f, 300.f);
        Input::InjectPointerDown(p);
        Frame();
        for (float f : fractions) {
            p.x += f * Width();
            Input::InjectPointerMove(p);
            Frame();
        }
        Input::InjectPointerUp(p);
        Frame();
    }
    Transform& Character() { return *movement->CharacterTransform(); }
    // The character's turn about the up axis, in degrees (positive: toward +x).
    float Yaw() {
        Vector3 f = Character().LocalRotation() * Vec3::forward;
        return glm::degrees(std::atan2(f.x, f.z));
    }
    PlayerTrack* track = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerInput* input = nullptr;
};

TEST_F(TrackMovementTest, StandsStillUntilLaunchedThenFollowsAtItsSpeed) {
    Frames(30);
    EXPECT_EQ(movement->PathPercentage(), 0.0);
    movement->SetMovement(true);
    Frames(60);
    EXPECT_NEAR(movement->Follower()->Distance(), 6.f, 0.15f);
    EXPECT_NEAR(movement->GetTransform().Position().z, 6.f, 0.15f);
    track->SlowSpeed();
    Frames(60);
    EXPECT_NEAR(movement->Follower()->Distance(), 10.5f, 0.25f); // three quarters as fast
    track->NormalSpeed();
    Frames(60);
    EXPECT_NEAR(movement->Follower()->Distance(), 16.5f, 0.3f);
    movement->SetMovement(false);
    Frames(30);
    EXPECT_NEAR(movement->Follower()->Distance(), 16.5f, 0.3f);
}

TEST_F(TrackMovementTest, DragsMoveTheOffsetFromWhereItIsWithinOneTrackWidth) {
    struct Case {
        std::vector<float> moves;
        float offsetAfter;
    };
    // Sensitivity 2: a quarter of the screen width is half the track's reach.
    for (const Case& c : {Case{{0.25f}, 0.5f}, Case{{0.1f, 0.15f}, 1.f}, Case{{0.4f}, 1.f}, Case{{-0.5f}, 0.f},
                          Case{{-0.3f, -0.3f, -0.3f}, -1.f}, Case{{0.f}, -1.f}}) {
        Vector2 p(Width() * 0.5f, 300.f);
        Input::InjectPointerDown(p);
        float before = input->OffsetInput();
        Frame();
        // The frame the finger goes down already counts as steering, without a move.
        EXPECT_TRUE(input->HasInput.Value());
        EXPECT_EQ(input->OffsetInput(), before);
        for (float f : c.moves) {
            p.x += f * Width();
            Input::InjectPointerMove(p);
            Frame();
        }
        Input::InjectPointerUp(p);
        Frame();
        EXPECT_FALSE(input->HasInput.Value());
        EXPECT_NEAR(input->OffsetInput(), c.offsetAfter, 1e-4f) << c.moves.size();
    }
}

TEST_F(TrackMovementTest, TheRunnerCatchesUpWithTheFingerLeaningIntoTheTurn) {
    Drag({0.5f}); // to the right edge; steering waits for the launch
    ASSERT_FLOAT_EQ(input->OffsetInput(), 1.f);
    EXPECT_EQ(Character().LocalPosition().x, 0.f);
    movement->SetMovement(true);
    Frame();
    // Width 10 at size 1: the goal is 10 units out, reached at 10 units a second.
    float x = Character().LocalPosition().x;
    EXPECT_NEAR(x, 0.16667f, 1e-4f);
    // Leaning by the distance still to go: 30 degrees at twice the width, 14.75 here.
    float yaw = Yaw();
    EXPECT_NEAR(yaw, 14.75f, 0.05f);
    Frames(30);
    float yawLater = Yaw();
    EXPECT_LT(yawLater, yaw);
    EXPECT_GT(yawLater, 0.f);
    Frames(40);
    EXPECT_NEAR(Character().LocalPosition().x, 10.f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Character().LocalRotation(), Quat::Identity()), 0.f, 0.05f);

    // Where the track narrows (size 0.5 at its end) the runner is held within it.
    movement->Follower()->SetPercent(1.0);
    Frames(60);
    EXPECT_NEAR(movement->StrafeWidth(), 5.f, 1e-3f);
    EXPECT_NEAR(Character().LocalPosition().x, 5.f, 1e-3f);
    // Back to the left: the lean turns the other way.
    Drag({-1.f});
    Frame();
    EXPECT_LT(Yaw(), 0.f);
}

TEST_F(TrackMovementTest, AMovementWithoutItsInputSaysSo) {
    Spawn("Gameplay/BrokenMover");
    EXPECT_TRUE(LoggedContains("Can't get PlayerInput component on BrokenMover"));
}

TEST_F(TrackMovementTest, ARunnerSetToMoveOnStartLaunchesOnTheSceneTrack) {
    auto* runner = Spawn<PlayerCharacter>("Gameplay/SelfStartingRunner");
    Frames(61);
    EXPECT_NEAR(runner->GetTransform().Position().z, 5.f, 0.2f);
    // Without a track in the scene it cannot start.
    World::Destroy(&track->GetGameObject());
    Frame();
    Spawn("Gameplay/SelfStartingRunner");
    Frame();
    EXPECT_TRUE(LoggedContains("Can't find PlayerTrack object on scene"));
}

} // namespace
