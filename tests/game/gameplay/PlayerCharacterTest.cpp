/*
 * Checks how the runner reacts to what it meets: obstacles that cost a share of the score,
 * products touched by two hands, shelves the hands reach for, and the cash box at the end. The
 * tests call the trigger and collision handlers directly instead of moving bodies into each other,
 * then read the score, the cart and the hand transforms. Hands and the glide to the cash box move
 * over time, so those tests run a fixed number of frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/finish/CashBox.h"
#include "game/gameplay/obstacles/BaseObstacle.h"
#include "game/gameplay/player/HandController.h"
#include "game/gameplay/player/PlayerProductSensor.h"
#include "tests/game/gameplay/RunFixture.h"

using namespace engine;
using namespace game;

namespace {

class PlayerCharacterTest : public testing_support::RunTest {
protected:
    // The damage is a fraction of the collected score, 0.3 for three tenths, not a number of
    // products.
    BaseObstacle* Obstacle(float damage) {
        auto* o = GameObject::Create("Obstacle")->AddComponent<BaseObstacle>();
        o->SetDamagePercent(damage);
        return o;
    }
};

// destroyed is score times damage with the fraction cut off: 7 * 0.5 = 3.5 gives 3, and 3 * 0.3 =
// 0.9 gives 0.
struct DamageCase {
    int score;
    float damage;
    int destroyed;
};

TEST_F(PlayerCharacterTest, AnObstacleDestroysItsShareOfTheScoreRoundedDown) {
    for (DamageCase c : {DamageCase{7, 0.5f, 3}, DamageCase{1, 0.5f, 0}, DamageCase{10, 0.3f, 3}, DamageCase{3, 0.3f, 0},
                         DamageCase{0, 1.f, 0}, DamageCase{5, 1.f, 5}}) {
        SCOPED_TRACE(testing::Message() << c.score << " x " << c.damage);
        auto* runner = SpawnRunner();
        Collect(*runner, c.score);
        Settle();
        // Starts at a value no loss can have, so an event that reports 0 destroyed products is
        // told apart from one that did not come.
        int reported = -1;
        runner->OnObstacleCollided.Add([&](BaseObstacle*, int32_t n) { reported = n; });
        runner->NotifyCollideObstacle(*Obstacle(c.damage));
        EXPECT_EQ(reported, c.destroyed);
        EXPECT_EQ(runner->CollectedProductsScore(), c.score - c.destroyed);
        EXPECT_EQ(runner->Cart()->VisibleProductsCount(), c.score - c.destroyed);
    }
}

TEST_F(PlayerCharacterTest, AGroundObstacleHitsOnlyPlayerCollidersAndOnlyOnce) {
    auto* runner = SpawnRunner();
    Collect(*runner, 10);
    auto* obstacle = Obstacle(0.3f);
    auto* body = runner->GetTransform().Find("Body")->GetGameObject().GetComponent<Collider>();
    auto* stranger = GameObject::Create("Stranger")->AddComponent<BoxCollider>();
    // A collider outside the runner must leave the obstacle armed; otherwise the real hit after it
    // would be ignored.
    obstacle->PerformCollision(*stranger);
    EXPECT_FALSE(obstacle->IsCollided);
    obstacle->PerformCollision(*body);
    EXPECT_TRUE(obstacle->IsCollided);
    EXPECT_EQ(runner->CollectedProductsScore(), 7);
    // A second hit that counted would take 7 * 0.3 = 2.1, so 2 more, and leave 5.
    obstacle->PerformCollision(*body);
    EXPECT_EQ(runner->CollectedProductsScore(), 7);
}

TEST_F(PlayerCharacterTest, AProductTouchedByBothHandsIsCollectedOnce) {
    auto* runner = SpawnRunner();
    auto* product = Product();
    int collected = 0;
    runner->OnProductCollected.Add([&](IProduct* p) {
        EXPECT_EQ(p, product);
        ++collected;
    });
    auto* collider = product->GetComponent<Collider>();
    auto* left = runner->GetTransform().Find("LeftSensor")->GetGameObject().GetComponent<PlayerProductSensor>();
    auto* right = runner->GetTransform().Find("RightSensor")->GetGameObject().GetComponent<PlayerProductSensor>();
    // Both sensors belong to one runner and feel the same collider. The first touch marks the
    // product as collected and the second must find it taken, or score and pile would count it
    // twice.
    left->OnTriggerEnter(*collider);
    right->OnTriggerEnter(*collider);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(runner->CollectedProductsScore(), 1);
    EXPECT_TRUE(product->IsCollected);
    EXPECT_EQ(product->CollectedBy(), runner);
    EXPECT_EQ(runner->Cart()->VisibleProductsCount(), 1);
    // Something not tagged "Product" is not sensed.
    auto* other = Product();
    other->GetGameObject().SetTag("Untagged");
    left->OnTriggerEnter(*other->GetComponent<Collider>());
    EXPECT_EQ(runner->CollectedProductsScore(), 1);
}

TEST_F(PlayerCharacterTest, HandsReachForTheNearestProductAndDriftBackToRest) {
    auto* runner = SpawnRunner();
    auto* hands = runner->Hands();
    Transform& left = *runner->GetTransform().Find("HandsParent/Left");
    Transform& right = *runner->GetTransform().Find("HandsParent/Right");
    const Vector3 restL = left.Position(), restR = right.Position();

    // A product ahead on the left: the left hand rises toward it, sideways only.
    auto* far = Product({-1.5f, 1.5f, 6.f});
    auto* near = Product({-1.f, 1.5f, 3.f});
    // The farther product enters first, so the hand's choice has to come from distance and not
    // from the order of entry.
    hands->OnTriggerEnter(*far->GetComponent<Collider>());
    hands->OnTriggerEnter(*near->GetComponent<Collider>());
    EXPECT_EQ(hands->ReachableCount(), 2u);
    Frames(120);
    EXPECT_TRUE(hands->LeftHandOnShelf());
    EXPECT_FALSE(hands->RightHandOnShelf());
    // Level with the product (-1, 1.5) and a quarter above it, not forward of rest.
    EXPECT_NEAR(left.Position().x, -1.f, 1e-3f);
    EXPECT_NEAR(left.Position().y, 1.75f, 1e-3f);
    EXPECT_NEAR(left.Position().z, restL.z, 1e-3f);
    EXPECT_LT(Vec3::Distance(right.Position(), restR), 1e-3f);
    EXPECT_LT(Quat::Angle(left.LocalRotation(), Quat::Euler(-90.f, 0.f, 45.f)), 0.1f);

    // Once taken, it is out of reach; with nothing left the hand drifts back at 3 units per second.
    hands->OnTriggerExit(*far->GetComponent<Collider>());
    // Taking the product removes it from reach with no trigger exit for it; a hand that waited for
    // one would stay at the shelf.
    near->Interact(*runner);
    EXPECT_EQ(hands->ReachableCount(), 0u);
    Vector3 from = left.Position();
    Frames(6);
    // Six frames are 0.1 s, and 3 units per second make 0.3. The hand starts at least 0.7 from
    // rest (x from -1 to -0.3), so it cannot arrive early and shorten the distance.
    EXPECT_NEAR(Vec3::Distance(left.Position(), from), 0.3f, 1e-3f);
    Frames(120);
    EXPECT_LT(Vec3::Distance(left.Position(), restL), 1e-3f);
    EXPECT_LT(Quat::Angle(left.LocalRotation(), Quat::Euler(0.f, 45.f, 90.f)), 0.1f);
    EXPECT_LT(Quat::Angle(right.LocalRotation(), Quat::Euler(0.f, -90.f, -45.f)), 0.1f);
    EXPECT_FALSE(hands->LeftHandOnShelf());
}

struct ShelfReachCase {
    float shelfReach;
    float shelfX;
    bool reaches;
};

TEST_F(PlayerCharacterTest, AHandTouchesTheShelfOnlyWithinItsShelfReach) {
    // The left rest is at x = -0.3: a shelf at -0.8 is 0.5 away, one at -2 is 1.7 away.
    for (ShelfReachCase c : {ShelfReachCase{0.f, -2.f, true}, ShelfReachCase{0.6f, -2.f, false},
                             ShelfReachCase{0.6f, -0.8f, true}}) {
        SCOPED_TRACE(testing::Message() << c.shelfReach << " at " << c.shelfX);
        auto* runner = SpawnRunner();
        auto* hands = runner->Hands();
        // A reach of 0 means no limit, which is why the shelf 1.7 away is touched in the first
        // case but not with a reach of 0.6.
        hands->SetShelfReach(c.shelfReach);
        Transform& left = *runner->GetTransform().Find("HandsParent/Left");
        const Vector3 restL = left.Position();
        auto* shelf = GameObject::Create("Shelf")->AddComponent<BoxCollider>();
        shelf->GetGameObject().SetTag("Shelf");
        shelf->GetTransform().SetPosition({c.shelfX, 1.f, 4.f});
        hands->OnTriggerEnter(*shelf);
        Frames(60);
        EXPECT_EQ(hands->LeftHandOnShelf(), c.reaches);
        EXPECT_FALSE(hands->RightHandOnShelf());
        // A shelf draws the hand sideways alone: the goal takes its x and keeps the resting height
        // and depth.
        Vector3 goal = c.reaches ? Vector3(c.shelfX, restL.y, restL.z) : restL;
        EXPECT_LT(Vec3::Distance(left.Position(), goal), 1e-3f);
        // Products keep their reach whatever the shelf limit.
        auto* product = Product({-2.f, 1.f, 3.f});
        hands->OnTriggerEnter(*product->GetComponent<Collider>());
        Frames(1);
        EXPECT_TRUE(hands->LeftHandOnShelf());
        // Removed at once so that the next case's hands meet just its own shelf and product.
        World::DestroyImmediate(&shelf->GetGameObject());
        World::DestroyImmediate(&runner->GetGameObject());
        World::DestroyImmediate(&product->GetGameObject());
    }
}

TEST_F(PlayerCharacterTest, AtTheCashBoxTheRunnerGlidesToItsPointAndThrowsThePile) {
    for (int collected : {4, 1, 0}) {
        SCOPED_TRACE(collected);
        auto* runner = SpawnRunner();
        auto products = Collect(*runner, collected);
        Settle();
        GameObject* box = GameObject::Create("CashBox");
        GameObject* point = GameObject::Create("Point");
        point->GetTransform().SetPosition({3.f, 0.f, 10.f});
        point->GetTransform().SetForward({1.f, 0.f, 0.f});
        point->GetTransform().SetParent(&box->GetTransform(), true);
        auto* cashBox = box->AddComponent<CashBox>();
        cashBox->SetPoint(&point->GetTransform());

        std::vector<float> speeds;
        int called = 0;
        // Speeds are taken inside the callback, at the moment of the throw, before gravity in
        // later frames can change them.
        runner->MoveToCashBox(*cashBox, [&] {
            ++called;
            for (auto* p : products)
                if (p->IsDropped) speeds.push_back(Vec3::Magnitude(p->Body()->Velocity()));
        });
        Frames(20);
        EXPECT_EQ(called, 0);
        Frames(20);
        // The glide takes more than 20 and at most 40 frames, and the callback comes once even
        // when the pile has one product or none and nothing is thrown.
        ASSERT_EQ(called, 1);
        EXPECT_LT(Vec3::Distance(runner->GetTransform().Position(), point->GetTransform().Position()), 1e-3f);
        EXPECT_LT(Vec3::Distance(runner->GetTransform().Forward(), Vec3::right), 1e-3f);
        // Every product but the bottom one flies out; the higher it sat, the faster.
        ASSERT_EQ(speeds.size(), static_cast<size_t>(std::max(0, collected - 1)));
        // The speeds follow collection order, so the front one is products[1], the lowest product
        // thrown, and the back one is the top of the pile.
        if (collected == 4) {
            EXPECT_NEAR(speeds.front(), 1.f, 0.05f);
            EXPECT_NEAR(speeds.back(), 3.f, 0.05f);
            EXPECT_GT(speeds[1], speeds[0]);
        }
        EXPECT_EQ(runner->CollectedProductsScore(), collected);
    }
}

} // namespace
