/*
 * Checks what rays and sphere overlaps find in a world built by the shared helpers, and how
 * layers, triggers, scale, templates and settings change the answer. Most tests place shapes at
 * round numbers, query without stepping and compare the hit with a distance worked out by hand.
 * Steps are run only where bodies must fall or a destroyed object must disappear. The settings
 * test also defines layer names, which must exist before the settings that refer to them are
 * applied.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

class QueryTest : public testing_support::PhysicsTest {
protected:
    // These are layer indices. Queries take a bit mask instead, hence the 1 << GROUND at the
    // calls.
    static constexpr int GROUND = 8;
    static constexpr int OBSTACLE = 9;
    // Returns its argument so that a builder call can be wrapped in place.
    GameObject* OnLayer(GameObject* go, int layer) {
        go->SetLayer(layer);
        return go;
    }
};

// The crate keeps the default collider size of 1 at y = 5, so its top is at 5.5. A ray going down
// from y = 10 meets it after 4.5 and the floor, whose top is 0, after 10.
TEST_F(QueryTest, RaycastHitsOnlyTheMaskedLayers) {
    OnLayer(Ground("Floor"), GROUND);
    auto* crate = GameObject::Create("Crate");
    crate->GetTransform().SetPosition({0.f, 5.f, 0.f});
    crate->AddComponent<BoxCollider>();
    OnLayer(crate, OBSTACLE);
    struct Case {
        int mask;
        float maxDistance;
        const char* hit; // nullptr: nothing
        float distance;
    };
    // The 9.9 and 10.1 rows bracket the floor at distance 10, so the limit is tested from both
    // sides. The OBSTACLE and GROUND rows show that a mask skips the other object, even when that
    // object is nearer, and a mask of 0 matches no layer.
    const Case cases[] = {
        {1 << GROUND, Physics::INFINITE_DISTANCE, "Floor", 10.f},
        {Layers::ALL, Physics::INFINITE_DISTANCE, "Crate", 4.5f},
        {1 << OBSTACLE, Physics::INFINITE_DISTANCE, "Crate", 4.5f},
        {1 << GROUND, 9.9f, nullptr, 0.f},
        {1 << GROUND, 10.1f, "Floor", 10.f},
        {0, Physics::INFINITE_DISTANCE, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool any = Physics::Raycast({0.f, 10.f, 0.f}, Vec3::down, c.maxDistance, c.mask, &hit);
        // A mismatch ends the test here, because the checks below dereference hit.collider, which
        // is only meaningful after a hit.
        ASSERT_EQ(any, c.hit != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 10.f - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
        // Neither object has a Rigidbody, so the hit reports the collider alone.
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    // Results come nearest first. The floor was created before the crate, so creation order would
    // give the opposite sequence and fail here.
    auto all = Physics::RaycastAll({0.f, 10.f, 0.f}, Vec3::down);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetGameObject().Name(), "Crate");
    EXPECT_EQ(all[1].collider->GetGameObject().Name(), "Floor");
}

TEST_F(QueryTest, UnlimitedRayStaysPreciseFarAway) {
    // A coin over ground far below: the unlimited ray is cut to the world's size.
    OnLayer(Ground("Deep", -2000.f), GROUND);
    RaycastHit hit;
    // This overload takes no distance, so the ray is unlimited. The start at y = 1 and the ground
    // at -2000 give 2001, and the error may be at most a hundredth even at that range.
    ASSERT_TRUE(Physics::Raycast({3.f, 1.f, 0.f}, Vec3::down, &hit, 1 << GROUND));
    EXPECT_NEAR(hit.point.y, -2000.f, 1e-2f);
    EXPECT_NEAR(hit.distance, 2001.f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({3.f, 1.f, 0.f}, Vec3::up, &hit, 1 << GROUND));
}

// The trigger box spans y from -0.5 to 0.5 and the ball from -3.5 to -2.5, both on the same
// vertical line. A ray from above therefore meets the trigger first and reaches the ball only when
// triggers are ignored or the ray starts inside the box.
TEST_F(QueryTest, TriggersAndBodiesInQueries) {
    auto* zone = GameObject::Create("Zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    Rigidbody* ball = Ball("Ball", {0.f, -3.f, 0.f});
    ball->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, Vec3::down, &hit));
    EXPECT_EQ(hit.collider, trigger);
    ASSERT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, Vec3::down, 100.f, Layers::ALL, &hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody, ball);
    EXPECT_EQ(hit.GetTransform(), &ball->GetTransform());
    EXPECT_NEAR(hit.point.y, -2.5f, 1e-3f);
    // A ray starting inside a shape does not see it.
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vec3::down, &hit));
    EXPECT_EQ(hit.rigidbody, ball);

    // The sphere reaches from y = -0.3 down to -2.7, so it overlaps the box's bottom at -0.5 and
    // the ball's top at -2.5 by 0.2 each. With triggers ignored only the ball is left.
    auto found = Physics::OverlapSphere({0.f, -1.5f, 0.f}, 1.2f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], trigger); // creation order
    EXPECT_EQ(found[1], ball->GetComponent<SphereCollider>());
    EXPECT_EQ(Physics::OverlapSphere({0.f, -1.5f, 0.f}, 1.2f, Layers::ALL, QueryTriggerInteraction::Ignore).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({10.f, 0.f, 0.f}, 1.f).empty());
}

TEST_F(QueryTest, ShapesAndBoundsFollowScaleAndCentre) {
    auto* go = GameObject::Create("Scaled");
    go->GetTransform().SetPosition({1.f, 2.f, 3.f});
    go->GetTransform().SetLocalScale({2.f, 1.f, 1.f});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0.5f, 0.f, 0.f});
    box->SetSize({1.f, 2.f, 3.f});
    // The centre offset is local and is scaled with the object: 1 + 0.5 * 2 = 2 in x. The size
    // scales the same way, 1 * 2 = 2 in x, while y and z keep 2 and 3.
    Bounds b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 2.f, 1e-4f);
    EXPECT_NEAR(b.Size().x, 2.f, 1e-4f);
    EXPECT_NEAR(b.Size().y, 2.f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 3.f, 1e-4f);
    auto* capsule = GameObject::Create("Capsule")->AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleCollider::Axis::Z);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.f);
    // The height covers the whole capsule including its round ends, so z measures 2 and not 2 plus
    // two radii. Across the axis it is twice the radius, 0.5.
    EXPECT_NEAR(capsule->GetBounds().Size().z, 2.f, 1e-4f);
    EXPECT_NEAR(capsule->GetBounds().Size().x, 0.5f, 1e-4f);
    // A hull of a mesh's points; too few points leave it out of the world.
    auto* hull = GameObject::Create("Hull")->AddComponent<MeshCollider>();
    // Placed at x = 10 so that the rays aimed at the hull pass clear of the box and the capsule.
    hull->GetTransform().SetPosition({10.f, 0.f, 0.f});
    // Three points span no volume, so no shape is built and the ray finds nothing, although it
    // would cross the triangle's edge region.
    hull->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_FALSE(Physics::Raycast({10.2f, 5.f, 0.1f}, Vec3::down, nullptr));
    // The fourth point gives the hull volume, and setting the vertices again brings the collider
    // into the world. At x = 0.2 and z = 0.2 the slanted face lies at y = 1 - 0.2 - 0.2 = 0.6.
    hull->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10.2f, 5.f, 0.2f}, Vec3::down, &hit));
    EXPECT_NEAR(hit.point.y, 0.6f, 0.02f); // the slanted face x + y + z = 1
    // Moving and scaling static geometry moves its shape.
    go->GetTransform().SetPosition({1.f, -10.f, 3.f});
    EXPECT_NEAR(box->GetBounds().center.y, -10.f, 1e-4f);
    // The box is 2 high before scaling, so a y scale of 3 makes it 6 high and puts its top at -10
    // + 3 = -7. No step runs between the change and the ray, so the query itself must see the new
    // shape.
    go->GetTransform().SetLocalScale({2.f, 3.f, 1.f});
    ASSERT_TRUE(Physics::Raycast({2.f, 0.f, 3.f}, Vec3::down, &hit));
    EXPECT_NEAR(hit.point.y, -7.f, 1e-3f);
}

TEST_F(QueryTest, TemplatesBuildBodiesAndDestroyingRemovesThem) {
    GameObject* tpl = Resources::LoadTemplate("Test/Physics/Crate");
    ASSERT_NE(tpl, nullptr);
    EXPECT_FALSE(Physics::Raycast({0.f, 10.f, 0.f}, Vec3::down, nullptr)) << "templates stay out of the world";
    GameObject* crate = Instantiate(*tpl);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.f);
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    // The lid is a child without a body of its own being looked up here. Its collider must attach
    // to the Rigidbody on the parent crate.
    auto* lid = crate->GetTransform().Find("Lid")->GetGameObject().GetComponent<SphereCollider>();
    ASSERT_NE(lid, nullptr);
    EXPECT_TRUE(lid->IsTrigger());
    EXPECT_EQ(lid->AttachedRigidbody(), rb);
    RaycastHit hit;
    // The lid is a trigger, so it is ignored here to let the ray reach the crate's solid box.
    ASSERT_TRUE(Physics::Raycast({0.f, 10.f, 0.f}, Vec3::down, 100.f, Layers::ALL, &hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f); // centre 2, size 1
    World::Destroy(crate);
    // A frame has to run after Destroy before the query is expected to find nothing.
    Step();
    EXPECT_FALSE(Physics::Raycast({0.f, 10.f, 0.f}, Vec3::down, nullptr));
}

TEST_F(QueryTest, SettingsFromDataSetGravityAndTheMatrix) {
    Layers::Define(GROUND, "TestGround");
    Layers::Define(OBSTACLE, "TestObstacle");
    // The names must already be defined, since a name that matches no layer is refused with an
    // error, as the second bad case below shows.
    Physics::ApplySettings(nlohmann::json::parse(R"({"gravity": [0, -5, 0], "queriesHitTriggers": false,
        "ignoreLayerCollisions": [["TestGround", "TestObstacle"]]})"),
                           "physics.json");
    EXPECT_EQ(Physics::Gravity(), Vector3(0.f, -5.f, 0.f));
    EXPECT_FALSE(Physics::QueriesHitTriggers());
    // The pair was given as ground and obstacle and is asked for in reverse, so the matrix has to
    // be symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(OBSTACLE, GROUND));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(OBSTACLE, 0));
    // A body on an ignored layer falls through the floor.
    OnLayer(Ground("Floor"), GROUND);
    Rigidbody* rock = Ball("Rock", {0.f, 1.f, 0.f});
    Rigidbody* crate = Box("Crate", {3.f, 1.f, 0.f});
    OnLayer(&rock->GetGameObject(), OBSTACLE);
    // Fifty steps at gravity 5 drop the rock by 5 * 0.02 * 0.02 * 50 * 51 / 2 = 2.55, from 1 to
    // about -1.55. The crate on the default layer still collides and stops with its centre half
    // its height above the floor.
    Step(50);
    EXPECT_LT(rock->GetTransform().Position().y, -1.f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    struct Bad {
        const char* json;
        const char* message;
    };
    // Each message names the source and the path to the faulty value, counting from zero:
    // /ignoreLayerCollisions/0/1 is the second name of the first pair.
    const Bad bad[] = {
        {R"({"gravity": [0, 1]})", "physics.json at /gravity: expected an array of 3 numbers"},
        {R"({"ignoreLayerCollisions": [["TestGround", "Nowhere"]]})",
         "physics.json at /ignoreLayerCollisions/0/1: unknown layer \"Nowhere\""},
        {R"({"ignoreLayerCollisions": [["TestGround"]]})", "physics.json at /ignoreLayerCollisions/0: expected two layer names"},
        {R"({"gravty": [0, 1, 0]})", "physics.json at /gravty: unknown setting"},
        {R"([1])", "physics.json at /: expected an object"},
    };
    for (const Bad& b : bad) {
        try {
            Physics::ApplySettings(nlohmann::json::parse(b.json), "physics.json");
            // Reached only when the settings were accepted, so input that throws nothing counts as
            // a failure too.
            ADD_FAILURE() << b.json;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
    Layers::Define(GROUND, "");
    Layers::Define(OBSTACLE, "");
}
