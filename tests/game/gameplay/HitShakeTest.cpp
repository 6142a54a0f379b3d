/*
 * Checks that an obstacle's hit starts the main camera shaking, once for an obstacle met on the
 * ground and once for one that strikes the pile. The fixture starts the camera rig and fetches its
 * brain; the parameterised test builds a loaded runner and an obstacle, confirms that the view is
 * still, causes the hit and asks the brain again.
 */
#include <gtest/gtest.h>

#include <string>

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

// A ground obstacle the runner walks into and a hanging one striking the pile
// each shake the camera; nothing shakes it before the hit.
struct ShakeCase {
    const char* obstacle;
    float at;
    bool hanging; // struck by the pile's top product instead of walked into
};

class HitShakeCases : public HitShakeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(HitShakeCases, ObstacleHitShakesTheCamera) {
    ASSERT_NE(brain, nullptr);
    const ShakeCase& c = GetParam();
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 4);
    GameObject* obstacle = Spawn(c.obstacle, {0.f, 0.f, c.at});
    Step(40);
    // Guards the final check: a shake left over from spawning or collecting would otherwise pass
    // for the hit.
    EXPECT_FALSE(brain->IsShaking());
    if (c.hanging) {
        Collision hit;
        CollectableProduct* top = runner->Cart()->VisibleElements().back()->Product.Get();
        hit.collider = top->GetComponent<Collider>();
        // Handing the contact over directly spares the test a real swing; the step after it gives
        // the obstacle a frame to act on it.
        static_cast<Component*>(obstacle->GetComponentInChildren<HangingObstacle>())->OnCollisionEnter(hit);
        Step();
    } else {
        // Ends at z 2.4, short of the barrel's origin at 3, so their colliders have to meet before
        // the origins do.
        Walk(*runner, 2.4f);
    }
    EXPECT_TRUE(brain->IsShaking());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, HitShakeCases,
                         ::testing::Values(ShakeCase{"Obstacles/ExplosiveBarrel", 3.f, false},
                                           ShakeCase{"Obstacles/HangingSign", 6.f, true}),
                         [](const ::testing::TestParamInfo<ShakeCase>& info) {
                             return std::string(info.param.hanging ? "HangingSign" : "ExplosiveBarrel");
                         });

} // namespace
