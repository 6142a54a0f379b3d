#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using testing_support::ContactProbe;

class ContactTest : public testing_support::PhysicsTest {
protected:
    // A static box trigger at the origin and a kinematic capsule to walk through it.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = GameObject::Create("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2.f, 2.f, 2.f});
        box->SetIsTrigger(true);
        zoneProbe = Probe(*zone);
        walker = GameObject::Create("Walker");
        walker->GetTransform().SetPosition({-4.f, 0.f, 0.f});
        walker->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
        walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
        walkerProbe = Probe(*walker);
    }
    void WalkTo(float x, float stepLength = 0.05f) {
        Transform& t = walker->GetTransform();
        while (std::fabs(t.Position().x - x) > 1e-4f) {
            float dx = std::clamp(x - t.Position().x, -stepLength, stepLength);
            t.SetPosition(t.Position() + Vector3(dx, 0.f, 0.f));
            Step();
        }
        Step();
    }
    GameObject* zone = nullptr;
    GameObject* walker = nullptr;
    ContactProbe* zoneProbe = nullptr;
    ContactProbe* walkerProbe = nullptr;
};

TEST_F(ContactTest, KinematicCapsuleThroughATriggerEntersAndExitsOnce) {
    WalkTo(0.f);
    EXPECT_EQ(zoneProbe->Count("enter"), 1);
    EXPECT_EQ(zoneProbe->Count("exit"), 0);
    Step(100); // standing still inside
    WalkTo(4.f);
    ASSERT_EQ(zoneProbe->events.size(), 2u);
    EXPECT_EQ(zoneProbe->events[0].kind, "enter");
    EXPECT_EQ(zoneProbe->events[0].other, "Walker");
    EXPECT_EQ(zoneProbe->events[1].kind, "exit");
    ASSERT_EQ(walkerProbe->events.size(), 2u);
    EXPECT_EQ(walkerProbe->events[0].other, "Zone");
    EXPECT_EQ(walkerProbe->events[1].kind, "exit");
    // Grazing back and forth across the edge: once per real crossing only.
    WalkTo(1.29f);
    WalkTo(1.31f, 0.001f);
    WalkTo(1.29f, 0.001f);
    EXPECT_EQ(zoneProbe->Count("enter"), 2);
    EXPECT_EQ(zoneProbe->Count("exit"), 1);
}

TEST_F(ContactTest, RestingBodyAndTriggerSleepKeepTheirContactAndWakeWhenMoved) {
    WalkTo(0.f);
    ASSERT_EQ(zoneProbe->Count("enter"), 1);
    Rigidbody* body = walker->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->IsSleeping());
    Step(150); // three seconds without moving: both rest
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(zoneProbe->events.size(), 1u) << "resting inside is still inside";
    // Pairs made anew by a layer matrix change are checked again, not lost.
    Physics::IgnoreLayerCollision(20, 21);
    Step(2);
    EXPECT_EQ(zoneProbe->events.size(), 1u);
    // A jump out wakes it: the exit comes with the next step.
    walker->GetTransform().SetPosition({4.f, 0.f, 0.f});
    Step();
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_EQ(zoneProbe->Count("exit"), 1);
    Step(150);
    walker->GetTransform().SetPosition({0.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(zoneProbe->Count("enter"), 2);
    // A resting trigger that moves onto a resting body finds it as well.
    WalkTo(-4.f);
    Step(150);
    ASSERT_EQ(zoneProbe->Count("exit"), 2);
    zone->GetTransform().SetPosition({-4.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(zoneProbe->Count("enter"), 3);
}

TEST_F(ContactTest, TriggerDoesNotSenseItsOwnParts) {
    // Kinematic boxes made under a parent (pairs are judged when they form).
    auto part = [](const std::string& name, GameObject& parent, const Vector3& pos) {
        auto* go = GameObject::Create(name);
        go->GetTransform().SetParent(&parent.GetTransform(), false);
        go->GetTransform().SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go;
    };
    // A crate under the zone's object (an obstacle's trigger and its parts).
    ContactProbe* crateProbe = Probe(*part("Crate", *zone, {0.f, 0.f, 0.f}));
    // A trigger carried by the walker and a box riding on the walker.
    auto* reach = GameObject::Create("Reach");
    reach->GetTransform().SetParent(&walker->GetTransform(), false);
    auto* reachBox = reach->AddComponent<BoxCollider>();
    reachBox->SetSize(Vector3(1.f));
    reachBox->SetIsTrigger(true);
    ContactProbe* reachProbe = Probe(*reach);
    part("Load", *walker, {-4.f, 0.f, 0.f});
    WalkTo(0.f);
    EXPECT_EQ(crateProbe->Count("enter"), 1) << "the walker reaches the crate";
    for (const auto& e : zoneProbe->events) EXPECT_NE(e.other, "Crate");
    for (const auto& e : reachProbe->events) EXPECT_NE(e.other, "Load");
    EXPECT_GE(reachProbe->Count("enter"), 1) << "the crate is no part of the walker";
    EXPECT_GE(zoneProbe->Count("enter"), 2) << "the walker and what it carries";
}

TEST_F(ContactTest, AKinematicBodyThatChangesSizeKeepsItsContacts) {
    WalkTo(0.f);
    ASSERT_EQ(zoneProbe->Count("enter"), 1);
    auto* capsule = walker->GetComponent<CapsuleCollider>();
    const float before = capsule->GetBounds().extents.x;
    for (float s : {1.2f, 1.5f, 2.f, 0.5f, 1.f}) {
        walker->GetTransform().SetLocalScale(Vector3(s));
        Step();
        EXPECT_NEAR(capsule->GetBounds().extents.x, before * s, 0.02f) << s;
    }
    EXPECT_EQ(zoneProbe->events.size(), 1u) << "no exit and no second enter";
    // Grown, it reaches a trigger its old size would not.
    auto* far = GameObject::Create("Far");
    far->GetTransform().SetPosition({0.f, 0.f, 1.f});
    auto* box = far->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.5f));
    box->SetIsTrigger(true);
    ContactProbe* farProbe = Probe(*far);
    Step();
    EXPECT_EQ(farProbe->Count("enter"), 0);
    walker->GetTransform().SetLocalScale(Vector3(4.f));
    Step();
    EXPECT_EQ(farProbe->Count("enter"), 1);
}

TEST_F(ContactTest, DisabledColliderExitsAtOnceAndHearsNothingMore) {
    WalkTo(0.f);
    ASSERT_EQ(zoneProbe->Count("enter"), 1);
    auto* trigger = zone->GetComponent<BoxCollider>();
    trigger->SetEnabled(false);
    EXPECT_EQ(zoneProbe->Count("exit"), 1); // delivered within the switch
    EXPECT_EQ(walkerProbe->Count("exit"), 1);
    WalkTo(-0.5f);
    WalkTo(0.5f);
    EXPECT_EQ(zoneProbe->events.size(), 2u);
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, Vec3::down, nullptr, Layers::ALL));
    trigger->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneProbe->Count("enter"), 2);
    // Switching the walker off ends its contact; it hears nothing itself.
    walker->SetActive(false);
    EXPECT_EQ(zoneProbe->Count("exit"), 2);
    EXPECT_EQ(walkerProbe->Count("exit"), 1);
    walker->SetActive(true);
    Step();
    EXPECT_EQ(zoneProbe->Count("enter"), 3);
    EXPECT_EQ(walkerProbe->Count("enter"), 3);
    // Destroying the walker ends its contact too.
    World::Destroy(walker);
    Step(2);
    EXPECT_EQ(zoneProbe->Count("exit"), 3);
    Step(10);
    EXPECT_EQ(zoneProbe->events.size(), 6u);
}

TEST_F(ContactTest, TriggerPairingRules) {
    // Static geometry never pairs with a static trigger; a sleeping body
    // inside a trigger stays inside.
    Ground();
    WalkTo(-3.f);
    auto* shelf = GameObject::Create("Shelf");
    shelf->AddComponent<BoxCollider>();
    Rigidbody* crate = Box("Crate", {0.3f, 0.5f, 0.f}, Vector3(0.5f));
    Step(300);
    EXPECT_TRUE(crate->IsSleeping());
    ASSERT_EQ(zoneProbe->events.size(), 1u) << "the crate only: ground and shelf are static";
    EXPECT_EQ(zoneProbe->events[0].other, "Crate");
    // Layers that ignore each other do not pair: the crate leaves.
    Physics::IgnoreLayerCollision(0, 10);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 0));
    zone->SetLayer(10);
    Step();
    EXPECT_EQ(zoneProbe->Count("exit"), 1);
    WalkTo(0.f);
    EXPECT_EQ(zoneProbe->Count("enter"), 1);
    Physics::IgnoreLayerCollision(0, 10, false);
    Step();
    EXPECT_EQ(zoneProbe->Count("enter"), 3); // crate and walker again
}

TEST_F(ContactTest, DynamicBoxHittingTheGroundRaisesOneCollisionEnterOnBothSides) {
    GameObject* ground = Ground();
    ContactProbe* groundProbe = Probe(*ground);
    Rigidbody* box = Box("Box", {0.f, 2.f, 0.f});
    ContactProbe* boxProbe = Probe(box->GetGameObject());
    Step(150); // falls, lands, settles
    ASSERT_EQ(boxProbe->Count("collision"), 1);
    ASSERT_EQ(groundProbe->Count("collision"), 1);
    const Collision& hit = boxProbe->collisions[0];
    EXPECT_EQ(&hit.GetGameObject(), ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_LT(hit.relativeVelocity.y, -4.f); // falling about 5 m/s
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& cp : hit.contacts) {
        EXPECT_NEAR(cp.normal.y, 1.f, 1e-3f); // from the ground toward the box
        EXPECT_NEAR(cp.point.y, 0.f, 0.05f);
        EXPECT_EQ(cp.thisCollider, box->GetComponent<BoxCollider>());
    }
    const Collision& seen = groundProbe->collisions[0];
    EXPECT_EQ(seen.rigidbody, box);
    EXPECT_GT(seen.relativeVelocity.y, 4.f);
    EXPECT_NEAR(seen.contacts[0].normal.y, -1.f, 1e-3f);
    // Kinematic bodies against static geometry make no contacts.
    Box("Mover", {3.f, 0.4f, 0.f}, Vector3(1.f), true)->GetGameObject().AddComponent<ContactProbe>();
    Step(5);
    EXPECT_EQ(groundProbe->Count("collision"), 1);
}

TEST_F(ContactTest, ContactsReachTheRigidBodysObjectFromAChildCollider) {
    // The body on a parent, its trigger on a child: both objects hear it.
    auto* hand = GameObject::Create("Hand");
    hand->GetTransform().SetParent(&walker->GetTransform(), false);
    hand->GetTransform().SetLocalPosition({0.f, 0.f, 3.f});
    auto* sensor = hand->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    ContactProbe* handProbe = Probe(*hand);
    EXPECT_EQ(sensor->AttachedRigidbody(), walker->GetComponent<Rigidbody>());
    walker->GetTransform().SetPosition({0.f, 0.f, -3.f}); // the hand lands in the zone, the capsule does not
    Step(2);
    EXPECT_EQ(handProbe->Count("enter"), 1);
    EXPECT_EQ(walkerProbe->Count("enter"), 1);
    EXPECT_EQ(zoneProbe->Count("enter"), 1);
    EXPECT_EQ(zoneProbe->events[0].other, "Hand");
    // A collider moved under a body joins it.
    auto* loose = GameObject::Create("Loose");
    auto* ring = loose->AddComponent<SphereCollider>();
    Step();
    EXPECT_EQ(ring->AttachedRigidbody(), nullptr);
    loose->GetTransform().SetParent(&walker->GetTransform());
    Step();
    EXPECT_EQ(ring->AttachedRigidbody(), walker->GetComponent<Rigidbody>());
}

TEST_F(ContactTest, CallbacksMayThrowOrSwitchCollidersOff) {
    struct Thrower : ContactProbe {
        void OnTriggerEnter(Collider&) override {
            Physics::Simulate(0.02f); // refused: no stepping from inside
        }
    };
    struct Closer : ContactProbe {
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    zone->AddComponent<Thrower>();
    WalkTo(0.f);
    EXPECT_EQ(zoneProbe->Count("enter"), 1);
    EXPECT_TRUE(LoggedContains("cannot step from inside a contact callback"));
    // A door that shuts the runner's collider as it enters: one enter and its
    // exit, even though the callback ends the pair mid-delivery.
    zone->AddComponent<Closer>();
    WalkTo(-4.f);
    WalkTo(0.f);
    EXPECT_EQ(zoneProbe->Count("enter"), 2);
    EXPECT_EQ(zoneProbe->Count("exit"), 2);
    Step(5);
    EXPECT_EQ(zoneProbe->events.size(), 4u);
}

TEST_F(ContactTest, CompoundBodyNamesTheChildColliderThatTouched) {
    GameObject* ground = Ground();
    ContactProbe* groundProbe = Probe(*ground);
    Rigidbody* body = Box("Cart", {10.f, 2.f, 0.f});
    auto* wheel = GameObject::Create("Wheel");
    wheel->GetTransform().SetParent(&body->GetTransform(), false);
    wheel->GetTransform().SetLocalPosition({1.f, -0.7f, 0.f});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.3f);
    ContactProbe* cartProbe = Probe(body->GetGameObject());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({11.f, 5.f, 0.f}, Vec3::down, &hit));
    EXPECT_EQ(hit.collider, wheel->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody, body);
    ASSERT_TRUE(Physics::Raycast({10.f, 5.f, 0.f}, Vec3::down, &hit));
    EXPECT_EQ(hit.collider, body->GetComponent<BoxCollider>());
    Step(40);
    ASSERT_GE(groundProbe->collisions.size(), 1u);
    EXPECT_EQ(groundProbe->events[0].other, "Wheel"); // the wheel lands first
    EXPECT_EQ(groundProbe->collisions[0].rigidbody, body);
    ASSERT_GE(cartProbe->collisions.size(), 1u); // heard on the body's object too
    EXPECT_EQ(cartProbe->collisions[0].contacts[0].thisCollider, wheel->GetComponent<SphereCollider>());
}

TEST_F(ContactTest, HandSensorSensesInertProductsAndShelvesByTag) {
    // The runner's hand: a trigger on a child of the kinematic walker. On the
    // shelf: inert (kinematic) products and the shelf's own static collider.
    auto* hand = GameObject::Create("Hand");
    hand->GetTransform().SetParent(&walker->GetTransform(), false);
    hand->GetTransform().SetLocalPosition({0.f, 0.f, 1.f});
    auto* reach = hand->AddComponent<SphereCollider>();
    reach->SetRadius(0.4f);
    reach->SetIsTrigger(true);
    ContactProbe* handProbe = Probe(*hand);
    for (int i = 0; i < 3; ++i) {
        Rigidbody* p = Box("Product " + std::to_string(i), {-2.f + 1.5f * static_cast<float>(i), 0.f, 1.3f},
                           Vector3(0.3f), true);
        p->GetGameObject().SetTag("Product");
    }
    auto* shelf = GameObject::Create("Shelf board");
    shelf->SetTag("Shelf");
    shelf->GetTransform().SetPosition({0.f, -0.4f, 1.3f}); // its top is within the hand's reach
    shelf->AddComponent<BoxCollider>()->SetSize({8.f, 0.2f, 0.6f});
    WalkTo(3.f);
    std::vector<std::string> products;
    int productExits = 0, shelfEnters = 0, shelfExits = 0;
    for (const auto& e : handProbe->events) {
        bool product = e.other.rfind("Product", 0) == 0, board = e.other == "Shelf board";
        if (e.kind == "enter" && product) products.push_back(e.other);
        productExits += e.kind == "exit" && product;
        shelfEnters += e.kind == "enter" && board;
        shelfExits += e.kind == "exit" && board;
    }
    EXPECT_EQ(products, (std::vector<std::string>{"Product 0", "Product 1", "Product 2"}));
    EXPECT_EQ(productExits, 3);
    EXPECT_EQ(shelfEnters, 1);
    EXPECT_EQ(shelfExits, 0); // the shelf stays within reach
    // The hand is the walker's: its contacts reach the walker's object too,
    // and the inert products were not pushed.
    EXPECT_GE(walkerProbe->Count("enter"), 4);
    for (const auto& p : products) {
        GameObject* go = nullptr;
        for (Collider* c : Physics::OverlapSphere({0.f, 0.f, 1.3f}, 5.f))
            if (c->GetGameObject().Name() == p) go = &c->GetGameObject();
        ASSERT_NE(go, nullptr) << p;
        EXPECT_NEAR(go->GetTransform().Position().z, 1.3f, 1e-5f);
    }
}
