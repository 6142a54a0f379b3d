/*
 * Checks that joints hold bodies at their distance, respect their limits, and link and unlink as
 * bodies come and go. The lamp tests hang a box from a hinge and measure its swing step by step.
 * The ragdoll tests build a chain of inert bones, then switch it to dynamic and let it fall.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using testing_support::ContactProbe;

class JointTest : public testing_support::PhysicsTest {
protected:
    // A lamp hanging 1.5 m below a hinge at (0, 4, 0) that turns about x.
    HingeJoint* HangingLamp(Rigidbody*& body) {
        // The anchor is local to the lamp: 2.5 + 1.5 puts the hinge at height 4. With x as the
        // axis, the lamp swings in the y-z plane.
        body = Box("Lamp", {0.f, 2.5f, 0.f}, {0.4f, 0.4f, 0.4f});
        // Without drag on the spin, the swing is not damped away while a test measures it.
        body->SetAngularDrag(0.f);
        auto* hinge = body->GetGameObject().AddComponent<HingeJoint>();
        hinge->SetAnchor({0.f, 1.5f, 0.f});
        hinge->SetAxis(Vec3::right);
        return hinge;
    }
};

TEST_F(JointTest, HangingObstacleSwingsOnItsHingeAndHitsWhatIsInItsWay) {
    Rigidbody* lamp = nullptr;
    HingeJoint* hinge = HangingLamp(lamp);
    // An inert product on the far side of the swing.
    Rigidbody* product = Box("Product", {0.f, 2.8f, 0.95f}, Vector3(0.3f), true);
    ContactProbe* productProbe = Probe(product->GetGameObject());
    ContactProbe* lampProbe = Probe(lamp->GetGameObject());
    // The product's centre is 1.2 m below and 0.95 m beside the hinge, about 1.53 m away, so it
    // sits almost on the lamp's 1.5 m arc.
    lamp->SetVelocity({0.f, 0.f, 3.f});
    int signChanges = 0;
    float lastZ = 0.f, minAngle = 0.f, maxAngle = 0.f;
    for (int i = 0; i < 200; ++i) {
        Step();
        Vector3 p = lamp->GetTransform().Position();
        EXPECT_NEAR(Vec3::Distance(p, {0.f, 4.f, 0.f}), 1.5f, 0.02f) << "step " << i;
        EXPECT_NEAR(p.x, 0.f, 1e-3f);
        // Counts passes through the lowest point: z going from 0.02 to -0.03 is one. A lastZ of
        // zero has no side, which also skips the first step.
        if (lastZ != 0.f && (p.z > 0.f) != (lastZ > 0.f)) ++signChanges;
        lastZ = p.z;
        minAngle = std::min(minAngle, hinge->Angle());
        maxAngle = std::max(maxAngle, hinge->Angle());
    }
    EXPECT_TRUE(hinge->IsLinked());
    EXPECT_GE(signChanges, 2); // back and forth
    EXPECT_LT(minAngle, -20.f);
    EXPECT_GT(maxAngle, 20.f);
    EXPECT_GE(productProbe->Count("collision"), 1);
    ASSERT_GE(lampProbe->Count("collision"), 1);
    EXPECT_EQ(lampProbe->collisions[0].rigidbody, product);
    // A spin about the hinge axis speeds it up (an angular velocity change).
    lamp->AddTorque({-3.f, 0.f, 0.f}, ForceMode::VelocityChange);
    // Read with no step in between, so the change must show at once; the tolerance leaves room for
    // the swing the lamp still had.
    EXPECT_NEAR(lamp->AngularVelocity().x, -3.f, 0.5f);
}

TEST_F(JointTest, HingeLimitsAndFixedJoint) {
    Rigidbody* lamp = nullptr;
    HingeJoint* hinge = HangingLamp(lamp);
    hinge->SetLimits(true, -10.f, 10.f);
    // Unlimited, 5 m/s would lift the lamp about 25 / 19.6 = 1.27 m, roughly 80 degrees on a 1.5 m
    // arm, so the limit is really put to work.
    lamp->SetVelocity({0.f, 0.f, 5.f});
    float most = 0.f;
    for (int i = 0; i < 100; ++i) {
        Step();
        most = std::max(most, std::fabs(hinge->Angle()));
    }
    EXPECT_LT(most, 14.f); // soft limit
    // A fixed joint holds two bodies together as they fall.
    Rigidbody* a = Box("A", {5.f, 5.f, 0.f});
    Rigidbody* b = Box("B", {6.f, 5.f, 0.f});
    a->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(b);
    // Only B is pushed, so the joint has to pass the motion on to A to keep them 1 m apart.
    b->AddForce({0.f, 0.f, 2.f}, ForceMode::VelocityChange);
    Step(30);
    EXPECT_NEAR(Vec3::Distance(a->GetTransform().Position(), b->GetTransform().Position()), 1.f, 0.02f);
    // 30 steps of 0.02 s are 0.6 s of free fall, about 1.8 m down from 5.
    EXPECT_LT(a->GetTransform().Position().y, 4.f);
}

TEST_F(JointTest, DestroyingALinkedBodyUnlinksCleanly) {
    Rigidbody* lamp = nullptr;
    HingeJoint* hinge = HangingLamp(lamp);
    Rigidbody* anchor = Box("Anchor", {0.f, 4.f, 0.f}, Vector3(0.2f), true);
    // The anchor body sits at the hinge point, so linking to it does not displace the lamp.
    hinge->SetConnectedBody(anchor);
    Step(5);
    ASSERT_TRUE(hinge->IsLinked());
    World::Destroy(&anchor->GetGameObject());
    Step();
    EXPECT_FALSE(hinge->IsLinked());
    float y = lamp->GetTransform().Position().y;
    Step(10);
    // Ten steps are 0.2 s, in which a body falling from rest drops about 0.2 m.
    EXPECT_LT(lamp->GetTransform().Position().y, y - 0.1f); // free now: falls
    // Switching the joint's own object off and on again relinks to the world.
    hinge->SetConnectedBody(nullptr);
    lamp->GetGameObject().SetActive(false);
    lamp->GetGameObject().SetActive(true);
    Step();
    EXPECT_TRUE(hinge->IsLinked());
    // The joint goes together with its body here; the step after it only has to run through.
    World::Destroy(&lamp->GetGameObject());
    Step();
}

// Three capsule bones (pelvis, spine, head) linked by character joints,
// inert at first: kinematic, colliders off, following their transforms.
class RagdollTest : public JointTest {
protected:
    void SetUp() override {
        JointTest::SetUp();
        Ground();
        root = GameObject::Create("Shopper");
        Transform* parent = &root->GetTransform();
        Rigidbody* previous = nullptr;
        for (int i = 0; i < 3; ++i) {
            auto* bone = GameObject::Create("Bone" + std::to_string(i));
            bone->GetTransform().SetParent(parent, false);
            // Offsets are local to the previous bone, so the bones start at heights 1, 1.6 and
            // 2.2. Each capsule is centred 0.3 above its bone's origin, which puts that origin at
            // the lower end, where the joint belongs.
            bone->GetTransform().SetLocalPosition({0.f, i == 0 ? 1.f : 0.6f, 0.f});
            auto* capsule = bone->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.15f);
            capsule->SetHeight(0.6f);
            capsule->SetCenter({0.f, 0.3f, 0.f});
            capsule->SetEnabled(false);
            auto* rb = bone->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            rb->SetSleepThresholds(0.3f, 0.4f);
            rb->SetAngularDrag(0.5f);
            // The first bone has no joint; each later one links to the bone before it.
            if (previous) {
                auto* joint = bone->AddComponent<CharacterJoint>();
                joint->SetConnectedBody(previous);
                joint->SetAxis(Vec3::up); // twist along the bone
                joint->SetSwingAxis(Vec3::forward);
                joint->SetLimits(20.f, 45.f, 45.f);
            }
            bones.push_back(rb);
            previous = rb;
            parent = &bone->GetTransform();
        }
    }
    // Makes the bones dynamic before pushing them, since forces do not move a kinematic body. As a
    // velocity change, the push gives each bone the same speed whatever its mass.
    void Ragdollize(const Vector3& push) {
        for (Rigidbody* rb : bones) {
            rb->SetIsKinematic(false);
            rb->GetComponent<CapsuleCollider>()->SetEnabled(true);
            rb->AddForce(push, ForceMode::VelocityChange);
        }
    }
    GameObject* root = nullptr;
    // In chain order from the pelvis up; the tests rely on bone i being linked to bone i - 1.
    std::vector<Rigidbody*> bones;
};

TEST_F(RagdollTest, InertBonesFollowTheirTransforms) {
    Step(20);
    root->GetTransform().SetPosition({2.f, 0.f, 0.f});
    Step();
    for (Rigidbody* rb : bones) {
        // Asks the body rather than the transform, to show that the physics side followed the move
        // of the root.
        EXPECT_NEAR(rb->Position().x, 2.f, 1e-4f);
        EXPECT_TRUE(rb->IsKinematic());
    }
    EXPECT_NEAR(bones[2]->GetTransform().Position().y, 2.2f, 1e-4f);
    // Bones with their colliders off are not in the way.
    auto hits = Physics::RaycastAll({2.f, 5.f, 0.f}, Vec3::down);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Ground");
}

TEST_F(RagdollTest, GoesLimpAndSettlesOnTheFloor) {
    Step(5);
    Ragdollize({0.f, 0.5f, 3.f});
    // 500 steps are ten seconds, time for the chain to fall and come to rest.
    for (int i = 0; i < 500; ++i) Step();
    for (size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(bones[i]->IsSleeping());
        Vector3 p = bones[i]->GetTransform().Position();
        EXPECT_GT(p.y, -0.05f);
        EXPECT_LT(p.y, 0.5f); // lying down
        EXPECT_GT(p.z, 0.2f); // pushed forward
    }
    // Linked ends stay together: each bone starts where the previous one ends.
    for (size_t i = 1; i < bones.size(); ++i) {
        // 0.6 along the bone is where SetUp placed the next one, so this gap is zero before the
        // fall and afterwards shows how far the joint has drifted.
        Vector3 end = bones[i - 1]->GetTransform().TransformPoint({0.f, 0.6f, 0.f});
        EXPECT_LT(Vec3::Distance(end, bones[i]->GetTransform().Position()), 0.05f);
    }
}

TEST_F(JointTest, HangingLampsFromATemplateSwingOnTheirOwnMounts) {
    GameObject* tpl = Resources::LoadTemplateOrThrow("Test/Physics/HangingLamp");
    // The mounts are 6 m apart and the arms 1.5 m long, so the lamps cannot touch each other.
    const Vector3 mounts[2] = {{-3.f, 4.f, 0.f}, {3.f, 4.f, 0.f}};
    Rigidbody* lamps[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* go = Instantiate(*tpl, mounts[i], Quaternion(1, 0, 0, 0));
        auto* hinge = go->GetComponentInChildren<HingeJoint>();
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(hinge->ConnectedBody(), go->GetComponent<Rigidbody>()); // its own mount, not the template's
        lamps[i] = hinge->GetComponent<Rigidbody>();
    }
    // Only the first lamp is pushed; the second shows that the copies share no motion.
    lamps[0]->SetVelocity({0.f, 0.f, 3.f});
    float reach[2] = {0.f, 0.f};
    for (int s = 0; s < 150; ++s) {
        Step();
        for (int i = 0; i < 2; ++i) {
            Vector3 p = lamps[i]->GetTransform().Position();
            EXPECT_NEAR(Vec3::Distance(p, mounts[i]), 1.5f, 0.03f) << "lamp " << i << " step " << s;
            // Keeps the farthest sideways distance, on either side of the mount.
            reach[i] = std::max(reach[i], std::fabs(p.z));
        }
    }
    EXPECT_GT(reach[0], 0.5f);  // pushed: it swings
    // 1.5 * sin(60) is about 1.3 m, so with the margin the lamp may reach 1.4 m.
    EXPECT_LT(reach[0], 1.5f * std::sin(60.f * Mathf::Deg2Rad) + 0.1f); // within its limits
    EXPECT_LT(reach[1], 1e-3f); // the other hangs still
    // Moving a mount carries its lamp along.
    lamps[1]->GetTransform().Parent()->SetPosition(mounts[1] + Vector3(0.f, 0.f, 2.f));
    Step(100);
    // The lamp must hang at arm's length from the new mount position, though only its parent was
    // moved.
    EXPECT_NEAR(Vec3::Distance(lamps[1]->GetTransform().Position(), mounts[1] + Vector3(0.f, 0.f, 2.f)), 1.5f, 0.05f);
}
