/*
 * Tests what obstacles do when struck and what that costs the runner. Most tests walk a loaded
 * runner into a shipped template, then compare the collected score and the visible pile with the
 * expected loss and look at the bodies, sounds and effects. Shoppers and standees turn into
 * ragdolls, stacks burst apart and the barrel is replaced by a blast. The hanging sign works in
 * two stages: contacts are gathered first and settled together on the next frame, so its tests can
 * put several contacts into one frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/obstacles/ExplosiveBarrelObstacle.h"
#include "game/gameplay/obstacles/HangingObstacle.h"
#include "game/gameplay/obstacles/NPCModelController.h"
#include "game/gameplay/obstacles/ObstacleCharacter.h"
#include "game/gameplay/obstacles/ObstacleObject.h"
#include "game/gameplay/obstacles/Ragdoll.h"
#include "game/gameplay/pile/PileElement.h"
#include "tests/game/gameplay/GameplayTestFixture.h"

using namespace engine;
using namespace game;

namespace {

class ObstacleTest : public testing_support::GameplayTest {
protected:
    // Counts objects without a parent whose names begin with the prefix; a search pinned to
    // position 0 matches only at the start. Leaving out children keeps the parts of an effect from
    // being counted beside the effect itself.
    static int CountNamed(const std::string& prefix) {
        int n = 0;
        for (Transform* t : SceneManager::FindObjectsOfType<Transform>())
            if (!t->Parent() && t->GetGameObject().Name().rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(ObstacleTest, ShopperHitByTheRunnerRagdollsFlingsItsBasketAndCostsItsShare) {
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 10);
    // Turned by 180 degrees to face the runner, who comes along +z.
    GameObject* shopper = Spawn("Obstacles/ShopperMan", {0.f, 0.f, 2.5f}, Quat::Euler(0.f, 180.f, 0.f));
    auto* obstacle = shopper->GetComponent<ObstacleCharacter>();
    auto* ragdoll = shopper->GetComponentInChildren<Ragdoll>();
    ASSERT_TRUE(obstacle && ragdoll && obstacle->Model());
    Step(10);
    ASSERT_EQ(ragdoll->Bones().size(), 11u);
    // Before the hit the bones must be inert, with kinematic bodies and disabled shapes; the same
    // two properties are checked the other way round after it.
    for (const Bone& b : ragdoll->Bones()) {
        EXPECT_TRUE(b.Body()->IsKinematic());
        EXPECT_FALSE(b.Shape()->Enabled());
    }
    Rigidbody* basket = shopper->GetTransform().Find("Basket")->GetGameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(basket && basket->IsKinematic());

    Walk(*runner, 1.8f);
    ASSERT_TRUE(obstacle->IsCollided);
    EXPECT_EQ(runner->CollectedProductsScore(), 7); // floor(0.3 x 10)
    // The share is what gets lost: 3 of the 10 products go, and 7 remain in both the score and the
    // pile.
    EXPECT_EQ(runner->Cart()->VisibleProductsCount(), 7);
    EXPECT_FALSE(shopper->GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(shopper->GetTransform().Find("Shadow")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(obstacle->Model()->GetAnimator()->Enabled());
    // The limit is exclusive, so 3 looks for the sounds numbered 1 and 2.
    EXPECT_TRUE(AnyPlaying("CharGrunt", 3));
    EXPECT_TRUE(AnyPlaying("Impact", 3));
    // The sum allows either effect but demands exactly one of them.
    EXPECT_EQ(CountNamed("HitStars") + CountNamed("HitPuff"), 1);
    // Limp and pushed along the runner's way; the basket flies off forward and up.
    Step(2);
    // Averaged over all bones, because a single limb may swing against the push while the body as
    // a whole moves along it.
    Vector3 mean(0.f);
    for (const Bone& b : ragdoll->Bones()) {
        EXPECT_FALSE(b.Body()->IsKinematic());
        EXPECT_TRUE(b.Shape()->Enabled());
        mean += b.Body()->Velocity() / static_cast<float>(ragdoll->Bones().size());
    }
    EXPECT_GT(mean.z, 3.f);
    EXPECT_FALSE(basket->IsKinematic());
    EXPECT_GT(basket->Velocity().z, 2.f);
    // The ragdoll comes to rest lying on the floor.
    Step(400);
    for (const Bone& b : ragdoll->Bones()) EXPECT_LT(b.Body()->Position().y, 1.0f) << b.Body()->GetGameObject().Name();

    // Touching it again costs nothing.
    runner->GetTransform().SetPosition({0.f, 0.f, 0.f});
    // Takes the runner past z 2.5, where the shopper stood, a second time.
    Walk(*runner, 3.f);
    EXPECT_EQ(runner->CollectedProductsScore(), 7);
}

// The shipped runner's reach and hand triggers are tagged "Player" too; only
// its body knocks shoppers over, so one beside the line is left standing.
TEST_F(ObstacleTest, TheShippedRunnerHitsWithItsBodyNotWithItsReach) {
    GameObject* player = Spawn("Gameplay/PlayerCharacter", {0.f, 0.f, 0.f});
    auto* beside = Spawn("Obstacles/ShopperMan", {2.2f, 0.f, 3.f})->GetComponent<ObstacleCharacter>();
    auto* ahead = Spawn("Obstacles/ShopperWoman", {0.f, 0.f, 6.f})->GetComponent<ObstacleCharacter>();
    Step(2);
    Transform& t = player->GetTransform();
    // The bound on z ends the loop if no hit ever comes, so the test fails at the assertion
    // instead of running forever.
    while (!ahead->IsCollided && t.Position().z < 8.f) {
        t.SetPosition(t.Position() + Vector3(0.f, 0.f, 0.1f));
        Step();
    }
    ASSERT_TRUE(ahead->IsCollided);
    EXPECT_GT(t.Position().z, 3.5f); // touched by the cart's front, not 2 m ahead of it
    // Carries the runner further beyond the shopper at z 3, so a late touch by a part trailing
    // behind its origin would show as well.
    Walk(*player->GetComponent<PlayerCharacter>(), 3.f);
    EXPECT_FALSE(beside->IsCollided);
}

TEST_F(ObstacleTest, OnlyAPlayerTaggedColliderWithARunnerAboveItHits) {
    GameObject* shopper = Spawn("Obstacles/ShopperWoman", {0.f, 0.f, 0.f});
    auto* obstacle = shopper->GetComponent<ObstacleCharacter>();
    Step();
    auto* stray = GameObject::Create("Crate");
    stray->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* rb = stray->AddComponent<Rigidbody>();
    // Kinematic, so the crate stays exactly where the test puts it instead of falling or being
    // pushed away.
    rb->SetIsKinematic(true);
    stray->GetTransform().SetPosition({0.f, 1.f, 0.f});
    Step(3);
    EXPECT_FALSE(obstacle->IsCollided); // untagged
    stray->SetTag("Player");
    // Moved out and back in, because an enter event comes when a contact begins; tagging the crate
    // while it already overlaps would not bring a new one.
    stray->GetTransform().SetPosition({5.f, 1.f, 0.f});
    Step(2);
    stray->GetTransform().SetPosition({0.f, 1.f, 0.f});
    Step(3);
    EXPECT_FALSE(obstacle->IsCollided); // tagged, but no runner on it or above it
    EXPECT_TRUE(obstacle->Model()->GetAnimator()->Enabled());
}

TEST_F(ObstacleTest, AStandeeFallsOverWithAnImpactButNoGrunt) {
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 10);
    GameObject* standee = Spawn("Obstacles/PromoStandee", {0.f, 0.f, 2.5f});
    auto* ragdoll = standee->GetComponentInChildren<Ragdoll>();
    Step(5);
    // With a single bone the whole board moves as one rigid body, so that body alone tells how it
    // fell.
    ASSERT_EQ(ragdoll->Bones().size(), 1u);
    Walk(*runner, 2.2f);
    ASSERT_TRUE(standee->GetComponent<ObstacleCharacter>()->IsCollided);
    EXPECT_EQ(runner->CollectedProductsScore(), 8);
    EXPECT_FALSE(AnyPlaying("CharGrunt", 3));
    EXPECT_TRUE(AnyPlaying("Impact", 3));
    Step(150);
    // Lying flat, well past where it stood.
    Rigidbody* board = ragdoll->Bones()[0].Body();
    // A standing board measures 0 degrees and a flat one 90; 60 leaves room for one that rests at
    // a slant.
    EXPECT_GT(Vec3::Angle(board->GetTransform().Up(), Vec3::up), 60.f);
    EXPECT_GT(board->Position().z, 2.8f);
}

TEST_F(ObstacleTest, BreakableStackBurstsApartFromItsCentre) {
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 10);
    GameObject* stack = Spawn("Obstacles/BoxStack", {0.f, 0.f, 2.f});
    Step(5);
    std::vector<Rigidbody*> pieces;
    // Takes only direct children that have a body of their own, so the root and purely visual
    // children are left out.
    for (Transform* child : stack->GetTransform().Children())
        if (auto* rb = child->GetGameObject().GetComponent<Rigidbody>()) pieces.push_back(rb);
    ASSERT_EQ(pieces.size(), 6u);
    for (Rigidbody* p : pieces) EXPECT_TRUE(p->IsKinematic());

    Walk(*runner, 1.6f);
    ASSERT_TRUE(stack->GetComponent<ObstacleObject>()->IsCollided);
    EXPECT_EQ(runner->CollectedProductsScore(), 8); // floor(0.2 x 10)
    EXPECT_TRUE(AnyPlaying("Impact", 3));
    Vector3 centre = stack->GetTransform().Position();
    for (Rigidbody* p : pieces) {
        EXPECT_FALSE(p->IsKinematic());
        Vector3 away = Vec3::Normalized(p->Position() - centre);
        // The dot product of two unit vectors is the cosine of the angle between them, so above
        // 0.5 means within 60 degrees of straight outward. That leaves room for gravity and for
        // pieces knocking together.
        EXPECT_GT(glm::dot(Vec3::Normalized(p->Velocity()), away), 0.5f) << p->GetGameObject().Name();
    }
}

// A stack with one piece at each distance: the push is a velocity change of
// the full strength at the centre, shrinking linearly to nothing at 10 units.
TEST_F(ObstacleTest, ExplosionImpulseFallsOffToZeroAtTheRadius) {
    auto* root = GameObject::Create("Stack");
    // Five units up, well clear of the ground plane, so no contact disturbs the speeds.
    root->GetTransform().SetPosition({0.f, 5.f, 0.f});
    auto* stack = root->AddComponent<ObstacleObject>();
    // Force 10 at the centre, radius 10: the velocity change at each distance.
    const struct { float distance, speed; } expected[] = {{0.5f, 9.5f}, {2.5f, 7.5f}, {5.f, 5.f},
                                                          {7.5f, 2.5f}, {9.9f, 0.1f}, {10.5f, 0.f}};
    std::vector<Rigidbody*> pieces;
    for (auto [d, speed] : expected) {
        (void)speed;
        auto* piece = GameObject::Create("Piece");
        piece->GetTransform().SetParent(&root->GetTransform(), false);
        piece->GetTransform().SetLocalPosition({d, 0.f, 0.f});
        piece->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* rb = piece->AddComponent<Rigidbody>();
        // Starts held, as in the shipped stacks; the effect has to release a piece before a push
        // can move it.
        rb->SetIsKinematic(true);
        // Without gravity the explosion is the only thing changing the velocity, which lets the
        // test demand a y of zero.
        rb->SetUseGravity(false);
        rb->SetMass(3.f); // a velocity change ignores the mass
        pieces.push_back(rb);
    }
    Step();
    // Called directly, so that neither a runner nor a collision adds a push of its own.
    stack->PlayCollideEffects();
    Step();
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(expected[i].distance);
        EXPECT_FALSE(pieces[i]->IsKinematic());
        // The speed is 10 x (1 - distance / 10): at 2.5 units that gives 7.5, at 9.9 only 0.1. At
        // 10.5 the formula would turn negative, and the piece must stay at 0 rather than be pulled
        // inward.
        EXPECT_NEAR(pieces[i]->Velocity().x, expected[i].speed, 0.05f);
        EXPECT_NEAR(pieces[i]->Velocity().y, 0.f, 1e-3f);
    }
}

TEST_F(ObstacleTest, ExplosiveBarrelBlowsUpAndStillTakesItsShare) {
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 10);
    GameObject* barrel = Spawn("Obstacles/ExplosiveBarrel", {0.f, 0.f, 2.f});
    // The barrel is destroyed during the walk, so it is watched through a reference that turns
    // false; the raw pointer must not be used afterwards.
    Ref<GameObject> barrelRef(barrel);
    Step();
    Walk(*runner, 1.6f);
    EXPECT_FALSE(barrelRef); // gone
    EXPECT_EQ(runner->CollectedProductsScore(), 6); // floor(0.4 x 10)
    // Destroying the barrel must not cancel the loss: 4 of 10 products go and 6 remain.
    EXPECT_EQ(runner->Cart()->VisibleProductsCount(), 6);
    EXPECT_TRUE(Sound::IsPlaying("ExplosionRocket"));
    GameObject* blast = nullptr;
    // The name ExplosiveBarrel does not begin with this prefix, so the barrel cannot be mistaken
    // for its blast.
    for (Transform* t : SceneManager::FindObjectsOfType<Transform>())
        if (t->GetGameObject().Name().rfind("Explosion", 0) == 0 && !t->Parent()) blast = &t->GetGameObject();
    ASSERT_NE(blast, nullptr);
    // The blast appears one unit above the barrel's origin, which stood at y 0 and z 2.
    EXPECT_NEAR(blast->GetTransform().Position().y, 1.f, 1e-4f);
    EXPECT_NEAR(blast->GetTransform().Position().z, 2.f, 1e-4f);
    // The effect removes itself once its particles are gone.
    Ref<GameObject> blastRef(blast);
    // Four seconds, by which time the effect has to be gone.
    Step(200);
    EXPECT_FALSE(blastRef);
}

// Each test starts with ten seated products at the origin and a sign six units ahead, so the sign
// and pile meet only when a test brings them together or reports a contact itself.
class HangingObstacleTest : public testing_support::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        runner = Runner({0.f, 0.f, 0.f}, 10);
        sign = Spawn("Obstacles/HangingSign", {0.f, 0.f, 6.f});
        hanging = sign->GetComponentInChildren<HangingObstacle>();
        Step();
    }
    CollectableProduct* Stacked(int index) const {
        // Index 0 is the bottom of the pile. The index is not checked here, so it has to be below
        // the visible count.
        return runner->Cart()->VisibleElements()[static_cast<size_t>(index)]->Product.Get();
    }
    // A physical contact of the obstacle with the product, as the physics world reports it.
    void Touch(CollectableProduct& product) {
        Collision c;
        c.collider = product.GetComponent<Collider>();
        c.rigidbody = product.Body();
        // Goes straight to the handler, which lets a test choose the products struck and their
        // order within one frame.
        static_cast<Component*>(hanging)->OnCollisionEnter(c);
    }
    PlayerCharacter* runner = nullptr;
    GameObject* sign = nullptr;
    HangingObstacle* hanging = nullptr;
};

TEST_F(HangingObstacleTest, ProductsHitInOneFrameBreakThePileAboveTheLowestOfThem) {
    ASSERT_EQ(runner->Cart()->VisibleProductsCount(), 10);
    CollectableProduct* third = Stacked(2);
    CollectableProduct* fifth = Stacked(4);
    CollectableProduct* bottom = Stacked(0);
    // The higher product is reported first, so the break cannot simply follow the first contact;
    // it has to find the lowest.
    Touch(*fifth);
    Touch(*third);
    Touch(*fifth); // the same product again in the same frame
    ASSERT_EQ(hanging->DetectedProducts().size(), 2u);
    Rigidbody* swing = hanging->GetComponent<Rigidbody>();
    Frame(STEP);
    EXPECT_TRUE(hanging->DetectedProducts().empty());
    EXPECT_EQ(runner->CollectedProductsScore(), 8); // the two products hit
    // The score and the pile part ways here. Indices 2 to 9 fall, eight products in all, but only
    // the two struck are charged: the score goes from 10 to 8 while 2 stay visible.
    EXPECT_EQ(runner->Cart()->VisibleProductsCount(), 2); // everything from the third up fell
    EXPECT_TRUE(third->IsDropped);
    EXPECT_TRUE(fifth->IsDropped);
    EXPECT_FALSE(bottom->IsDropped);
    EXPECT_TRUE(Sound::IsPlaying("HangingObstacle"));
    // Pushed to swing about the runner's right axis, away from the runner.
    EXPECT_LT(swing->AngularVelocity().x, -1.f);

    // Products already hit, dropped or never collected do not count again.
    Touch(*third);
    auto* loose = Spawn("TestGameplay/TestProduct", {3.f, 1.f, 0.f})->GetComponent<CollectableProduct>();
    Step();
    Touch(*loose);
    EXPECT_TRUE(hanging->DetectedProducts().empty());
    Step();
    EXPECT_EQ(runner->CollectedProductsScore(), 8);
}

TEST_F(HangingObstacleTest, ADetectedProductKnockedOffMeanwhileIsNotCountedTwice) {
    CollectableProduct* top = Stacked(9);
    Touch(*top);
    // Drop by itself changes neither the score nor the visible count, so both still read 10 if the
    // sign passes over the dropped product when its frame comes.
    top->Drop(); // another obstacle took it before the sign's frame
    Step();
    EXPECT_EQ(runner->CollectedProductsScore(), 10);
    EXPECT_EQ(runner->Cart()->VisibleProductsCount(), 10);
}

TEST_F(HangingObstacleTest, TheSignSwingsIntoATallPileAndKnocksItsTopOff) {
    for (int i = 0; i < 15; ++i) Collect(*runner); // 25 products, about 2.5 units above the cart
    Step(60);
    ASSERT_EQ(runner->CollectedProductsScore(), 25);
    // Brought nearer only after the pile has settled, then given 0.4 s to hang there before the
    // runner sets off.
    sign->GetTransform().SetPosition({0.f, 0.f, 4.f});
    Step(20);
    // At 5 units a second each step covers 0.1, so the walk takes 80 steps and passes under the
    // sign at z 4 about halfway. This contact comes from the physics, not from Touch.
    Walk(*runner, 8.f, 5.f);
    Step(10);
    int score = runner->CollectedProductsScore();
    EXPECT_LT(score, 25);
    EXPECT_GT(score, 5); // the sign only clips the top
    EXPECT_LT(runner->Cart()->VisibleProductsCount(), 25);
    EXPECT_GT(std::fabs(hanging->GetComponent<Rigidbody>()->AngularVelocity().x), 0.1f); // still swinging
}

} // namespace
