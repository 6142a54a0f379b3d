#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ObjectLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/obstacles/NPCModelController.h"
#include "game/gameplay/obstacles/ObstacleCharacter.h"
#include "game/gameplay/obstacles/ShopperWalk.h"
#include "tests/game/gameplay/GameplayTestFixture.h"

using namespace engine;
using namespace game;

namespace {

class ShopperWalkTest : public testing_support::GameplayTest {
protected:
    // A shopper strolling 3 m across the aisle, 5 m ahead of the runner's
    // start, written the way the level builder writes one.
    GameObject* Stroller(float speed, float pause) {
        const std::string json = R"({
          "name": "Walk",
          "components": [ { "type": "SplinePath", "_samplesPerSegment": 8, "_points": [
              { "position": [-1.5, 0, 5] }, { "position": [1.5, 0, 5] } ] } ],
          "children": [ { "name": "Shopper", "template": "Obstacles/ShopperMan",
              "transform": { "position": [-1.5, 0, 5] },
              "components": [
                { "type": "SplineFollower", "_spline": { "ref": ".." }, "_follow": false, "_applyRotation": false },
                { "type": "ShopperWalk", "_speed": )" +
                                 std::to_string(speed) + R"(, "_pause": )" + std::to_string(pause) + R"( } ] } ]
        })";
        GameObject* tpl = ObjectLoader::LoadTemplate("walk.prefab.json",
                                                     std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
        return &Instantiate(*tpl)->GetTransform().Find("Shopper")->GetGameObject();
    }
    static bool AnimatorWalks(GameObject& shopper) {
        return shopper.GetComponent<ObstacleCharacter>()->Model()->GetAnimator()->GetBool("Walk");
    }
};

TEST_F(ShopperWalkTest, StrollsToTheEndPausesTurnsRoundAndWalksBackAsPredicted) {
    GameObject* shopper = Stroller(1.f, 1.f);
    auto* walk = shopper->GetComponent<ShopperWalk>();
    Transform& t = shopper->GetTransform();
    Step();
    ASSERT_TRUE(walk->IsWalking());
    EXPECT_TRUE(AnimatorWalks(*shopper));
    EXPECT_GT(t.Forward().x, 0.99f); // faces the way it goes

    // Where it is said to be in 4.5 s: at the far end after 3 m, a second's
    // pause, then half a metre on the way back.
    const Vector3 predicted = walk->PredictPosition(4.5f);
    EXPECT_NEAR(predicted.x, 1.f, 0.05f);
    Step(50); // 1 s
    EXPECT_NEAR(t.Position().x, -0.5f, 0.06f);
    EXPECT_TRUE(walk->IsWalking());
    Step(110); // 3.2 s: arrived, looking at the shelves
    EXPECT_NEAR(t.Position().x, 1.5f, 1e-3f);
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_FALSE(AnimatorWalks(*shopper));
    Step(65); // 4.5 s: turned round, walking back
    EXPECT_NEAR(t.Position().x, predicted.x, 0.06f);
    EXPECT_TRUE(walk->IsWalking());
    EXPECT_TRUE(AnimatorWalks(*shopper));
    EXPECT_LT(t.Forward().x, -0.99f);
    EXPECT_NEAR(t.Position().z, 5.f, 1e-3f);
}

// Far from the camera a shopper stands (and costs no upload of a moving
// body); once the camera comes near it walks, and goes on walking.
TEST_F(ShopperWalkTest, FarDownTheAisleAShopperWaitsForTheCameraToComeNear) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0.f, 6.f, -45.f});
    GameObject* shopper = Stroller(1.f, 1.f);
    auto* walk = shopper->GetComponent<ShopperWalk>();
    const Vector3 start = shopper->GetTransform().Position();
    Step(30);
    EXPECT_FALSE(walk->IsAwake());
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_FALSE(AnimatorWalks(*shopper));
    EXPECT_EQ(shopper->GetTransform().Position(), start);
    EXPECT_EQ(walk->PredictPosition(2.f), start);

    cameraObject->GetTransform().SetPosition({0.f, 6.f, -20.f});
    Step(30);
    EXPECT_TRUE(walk->IsWalking());
    cameraObject->GetTransform().SetPosition({0.f, 6.f, -45.f});
    Step(30);
    EXPECT_TRUE(walk->IsWalking());
    EXPECT_GT(shopper->GetTransform().Position().x, start.x + 0.9f);
}

TEST_F(ShopperWalkTest, AHitStopsTheWalkForGoodAndFlingsTheCarriedBasket) {
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 10);
    GameObject* shopper = Stroller(1.f, 0.5f);
    auto* walk = shopper->GetComponent<ShopperWalk>();
    auto* follower = shopper->GetComponent<SplineFollower>();
    Rigidbody* basket = shopper->GetTransform().Find("Basket")->GetGameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(basket && basket->IsKinematic());
    // The basket goes along with its carrier.
    Step(20);
    EXPECT_GT(shopper->GetTransform().Position().x, -1.15f);
    EXPECT_LT(Vec3::Distance(basket->GetTransform().Position(), shopper->GetTransform().Position()), 0.8f);

    // Crossing the runner's line at x = 0 about 1.5 s after the start.
    Step(40);
    Walk(*runner, 5.f);
    ASSERT_TRUE(shopper->GetComponent<ObstacleCharacter>()->IsCollided);
    EXPECT_EQ(runner->CollectedProductsScore(), 7);
    EXPECT_TRUE(walk->IsStopped());
    EXPECT_FALSE(follower->Follow());
    EXPECT_FALSE(walk->IsWalking());
    // Thrown forward and up, off the shopper, which walks no further.
    Step(3);
    EXPECT_FALSE(basket->IsKinematic());
    EXPECT_GT(basket->Velocity().z, 2.f);
    const double percent = follower->Percent();
    Step(120);
    EXPECT_EQ(follower->Percent(), percent);
    EXPECT_EQ(walk->PredictPosition(3.f), shopper->GetTransform().Position());
}

// The stocker carries three cartons stacked in its arms; a hit throws each
// of them forward, apart from one another.
TEST_F(ShopperWalkTest, TheStockersCartonsAllFlyOffOnAHit) {
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 10);
    GameObject* stocker = Spawn("Obstacles/ShopperStocker", {0.f, 0.f, 2.5f}, Quat::Euler(0.f, 180.f, 0.f));
    std::vector<Rigidbody*> cartons;
    for (const char* name : {"Box", "Box2", "Box3"}) {
        Transform* t = stocker->GetTransform().Find(name);
        ASSERT_TRUE(t) << name;
        cartons.push_back(t->GetGameObject().GetComponent<Rigidbody>());
        ASSERT_TRUE(cartons.back() && cartons.back()->IsKinematic()) << name;
    }
    Step(10);
    Walk(*runner, 1.8f);
    ASSERT_TRUE(stocker->GetComponent<ObstacleCharacter>()->IsCollided);
    Step(2);
    for (Rigidbody* c : cartons) {
        EXPECT_FALSE(c->IsKinematic()) << c->GetGameObject().Name();
        EXPECT_GT(c->Velocity().z, 2.f) << c->GetGameObject().Name();
    }
    Step(60);
    for (size_t i = 1; i < cartons.size(); ++i)
        EXPECT_GT(Vec3::Distance(cartons[i]->Position(), cartons[i - 1]->Position()), 0.2f) << i;
}

} // namespace
