#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/vcam/CameraBrain.h"
#include "game/camera/CameraManager.h"
#include "game/gameplay/obstacles/HangingObstacle.h"
#include "game/gameplay/pile/PileElement.h"
#include "tests/game/gameplay/GameplayTestFixture.h"

namespace {

using namespace engine;
using namespace game;

class HitShakeTest : public testing_support::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        CameraManager::Init();
        Step(2);
        brain = CameraBrain::Main();
    }
    CameraBrain* brain = nullptr;
};

TEST_F(HitShakeTest, GroundObstacleHitsShakeTheCamera) {
    ASSERT_NE(brain, nullptr);
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 4);
    Spawn("Obstacles/ExplosiveBarrel", {0.f, 0.f, 3.f});
    Step(40);
    EXPECT_FALSE(brain->IsShaking());
    Walk(*runner, 2.4f);
    EXPECT_TRUE(brain->IsShaking());
}

TEST_F(HitShakeTest, AHangingObstacleStrikeShakesTheCamera) {
    ASSERT_NE(brain, nullptr);
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 4);
    GameObject* sign = Spawn("Obstacles/HangingSign", {0.f, 0.f, 6.f});
    Step(40);
    EXPECT_FALSE(brain->IsShaking());
    Collision c;
    CollectableProduct* top = runner->Cart()->VisibleElements().back()->Product.Get();
    c.collider = top->GetComponent<Collider>();
    static_cast<Component*>(sign->GetComponentInChildren<HangingObstacle>())->OnCollisionEnter(c);
    Step();
    EXPECT_TRUE(brain->IsShaking());
}

} // namespace
