/*
 * Plays out two scenes in simulated steps: the runner glides to the checkout and throws the pile,
 * knocking over the shopper behind it, and swinging doors open as the runner comes near while a
 * crate leaves them shut. Step counts and walks are chosen to look just before and just after each
 * event.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/finish/CashBox.h"
#include "game/gameplay/finish/VictoryGuy.h"
#include "game/gameplay/obstacles/Ragdoll.h"
#include "tests/game/gameplay/GameplayTestFixture.h"

using namespace engine;
using namespace game;

namespace {

class FinishTest : public testing_support::GameplayTest {
protected:
    // Every hit effect seen so far, by identity.
    void NoteHitEffects() {
        // Effects are found by name prefix among the objects in the scene. Only roots count, so a
        // child with a matching name does not make one effect look like two, and the set of ids
        // keeps an effect seen on many steps as one.
        for (Transform* t : SceneManager::FindObjectsOfType<Transform>()) {
            const std::string& name = t->GetGameObject().Name();
            if (!t->Parent() && (name.rfind("HitStars", 0) == 0 || name.rfind("HitPuff", 0) == 0))
                hitEffects.insert(t->GetGameObject().GetInstanceID());
        }
    }
    std::set<uint64_t> hitEffects;
};

TEST_F(FinishTest, ThePileThrownAtTheCheckoutKnocksTheShopperThereOverOnce) {
    GameObject* checkout = Spawn("Finish/Checkout", {0.f, 0.f, 10.f});
    GameObject* shopper = Spawn("Finish/VictoryShopper", {0.f, 0.f, 12.f}, Quat::Euler(0.f, 180.f, 0.f));
    auto* guy = shopper->GetComponent<VictoryGuy>();
    auto* ragdoll = shopper->GetComponentInChildren<Ragdoll>();
    ASSERT_TRUE(guy && ragdoll);
    PlayerCharacter* runner = Runner({0.8f, 0.f, 7.f}, 16);
    int calls = 0;
    runner->MoveToCashBox(*checkout->GetComponent<CashBox>(), [&] { ++calls; });
    // The glide is still running after 24 steps and over by 27; the callback must wait for its
    // end.
    Step(24);
    EXPECT_EQ(calls, 0); // still gliding
    EXPECT_FALSE(guy->IsRagdolled());
    Step(3);
    ASSERT_EQ(calls, 1);
    EXPECT_NEAR(Vec3::Distance(runner->GetTransform().Position(), {0.f, 0.f, 10.f}), 0.f, 1e-3f);
    EXPECT_EQ(runner->Cart()->VisibleProductsCount(), 1); // the bottom product stays in the cart
    EXPECT_EQ(runner->CollectedProductsScore(), 16);

    // Stops on the step the shopper falls, so that the limp bodies are checked before the rest of
    // the pile lands.
    for (int i = 0; i < 150 && !guy->IsRagdolled(); ++i) Step();
    NoteHitEffects();
    ASSERT_TRUE(guy->IsRagdolled());
    EXPECT_FALSE(shopper->GetComponent<Collider>()->Enabled());
    for (const Bone& b : ragdoll->Bones()) EXPECT_FALSE(b.Body()->IsKinematic());
    EXPECT_TRUE(AnyPlaying("CharGrunt", 3));
    // Limp: no push of its own, so nothing of it moves fast right away.
    for (const Bone& b : ragdoll->Bones()) EXPECT_LT(Vec3::Magnitude(b.Body()->Velocity()), 2.5f);
    for (int i = 0; i < 150; ++i) { // the rest of the throw lands
        Step();
        NoteHitEffects();
    }
    // Products that land after the shopper is down must add no second effect.
    EXPECT_EQ(hitEffects.size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(FinishTest, SwingingDoorsOpenForTheRunnerOnly) {
    GameObject* door = Spawn("Obstacles/SalonDoor", {0.f, 0.f, 3.f});
    auto* animator = door->GetComponent<Animator>();
    auto* trigger = door->GetComponent<Collider>();
    Step();
    auto* crate = GameObject::Create("Crate");
    crate->AddComponent<SphereCollider>()->SetRadius(0.3f);
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    crate->GetTransform().SetPosition({0.f, 1.f, 1.5f}); // inside the door's trigger
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_TRUE(trigger->Enabled());

    PlayerCharacter* runner = Runner({0.f, 0.f, -1.5f});
    Walk(*runner, 1.f);
    EXPECT_TRUE(trigger->Enabled());
    Walk(*runner, 1.f); // two metres before the doors
    EXPECT_FALSE(trigger->Enabled()); // opens once
    Step(60);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    Transform* left = door->GetTransform().Find("Left");
    // The angle may read as 270 instead of -90; DeltaAngle brings it back to -90, and fabs accepts
    // a swing to either side.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(0.f, left->LocalEulerAngles().y)), 90.f, 1.f);
}

} // namespace
