/*
 * Drives rigidbodies through falling, pushes, explosions, constraints, drag and sleep, and
 * compares the result with values worked out by hand. The tests depend on the fixed step of 0.02
 * s, because several expected numbers are sums over whole steps and not the continuous formula.
 * Velocity is often read both before and after a step, since some pushes act at once and others
 * only when the world advances.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

class RigidbodyTest : public testing_support::PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityAtTheFixedStep) {
    Rigidbody* ball = Ball("Ball", {0.f, 10.f, 0.f});
    Rigidbody* floating = Ball("Floating", {5.f, 10.f, 0.f});
    floating->SetUseGravity(false);
    Step(50); // one second
    // Semi-implicit Euler at 0.02 s: y = 10 - g dt^2 n(n+1)/2.
    const float expected = 10.f - 9.81f * STEP * STEP * 50.f * 51.f / 2.f;
    // For n = 50 the fall is 9.81 * 0.0004 * 1275 = 5.003, which leaves y = 4.997. The continuous
    // formula would give 5.095, far outside the tolerance, so this pins down the integrator and
    // the step count.
    EXPECT_NEAR(ball->GetTransform().Position().y, expected, 1e-3f);
    EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-3f);
    EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 10.f);
    EXPECT_EQ(Physics::Gravity(), Vector3(0.f, -9.81f, 0.f));
}

TEST_F(RigidbodyTest, KinematicBodyStaysAndFollowsItsTransformUntilMadeDynamic) {
    Ground();
    Rigidbody* product = Box("Product", {0.f, 2.f, 0.f}, Vector3(0.4f), true);
    Step(20);
    EXPECT_FLOAT_EQ(product->GetTransform().Position().y, 2.f);
    product->GetTransform().SetPosition({1.f, 3.f, 0.f});
    // The body takes over a moved transform during a step, so its position is read only after one.
    Step();
    EXPECT_NEAR(product->Position().x, 1.f, 1e-5f); // the body follows the transform
    EXPECT_NEAR(product->Position().y, 3.f, 1e-5f);
    Vector3 moving = product->Velocity(); // what the world derived from the move
    // The move covered 1 unit in x within one step of 0.02 s, which makes 50 units per second.
    EXPECT_NEAR(moving.x, 1.f / STEP, 1e-2f);
    product->AddForce({0.f, 100.f, 0.f}, ForceMode::VelocityChange); // inert bodies ignore pushes
    EXPECT_EQ(product->Velocity(), moving);

    product->SetIsKinematic(false);
    Step(25);
    // After 0.5 s the continuous fall is 0.5 * 9.81 * 0.25 = 1.23, and 0.1 is added as slack. The
    // move above also went up by 1 in one step, so this holds only if that upward speed is not
    // carried into the fall.
    EXPECT_LT(product->GetTransform().Position().y, 3.f - 0.5f * 9.81f * 0.25f + 0.1f);
    EXPECT_LT(product->Velocity().y, -4.f);
    // Two more seconds are ample for the drop of 2.8. The box is 0.4 high, so it rests with its
    // centre at 0.2.
    Step(100);
    EXPECT_NEAR(product->GetTransform().Position().y, 0.2f, 0.02f); // resting on the floor

    product->SetIsKinematic(true); // and back: stops where it is
    EXPECT_EQ(product->Velocity(), Vector3(0.f));
    Vector3 at = product->GetTransform().Position();
    Step(10);
    EXPECT_EQ(product->GetTransform().Position(), at);
}

TEST_F(RigidbodyTest, VelocityChangeIsImmediateEvenOnASleepingBody) {
    Ground();
    Rigidbody* box = Box("Box", {0.f, 0.5f, 0.f});
    // Four seconds at rest give the box time to fall asleep. The assertion after it guards the
    // premise of the test.
    Step(200);
    ASSERT_TRUE(box->IsSleeping());
    box->AddForce({0.f, 4.f, 0.f}, ForceMode::VelocityChange);
    EXPECT_FALSE(box->IsSleeping());
    EXPECT_EQ(box->Velocity(), Vector3(0.f, 4.f, 0.f));
    Step();
    // One step lifts the box by 4 * 0.02 = 0.08, less about 0.004 for gravity, so 0.05 is a safe
    // lower bound.
    EXPECT_GT(box->GetTransform().Position().y, 0.5f + 0.05f);
}

TEST_F(RigidbodyTest, MovingBodiesFarBehindTheFocusRest) {
    Ground();
    Rigidbody* behind = Ball("Behind", {0.f, 0.5f, -30.f});
    Rigidbody* ahead = Ball("Ahead", {0.f, 0.5f, 5.f});
    Rigidbody* beside = Ball("Beside", {0.f, 0.5f, -10.f});
    Step();
    for (Rigidbody* b : {behind, ahead, beside}) b->SetVelocity({2.f, 0.f, 0.f});
    // The focus looks along +z with a limit of 20. The ball at z = -30 lies beyond it, the one at
    // -10 is behind but within it, and the one at 5 is in front, so only the first is put to rest.
    Physics::SetFocus({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 20.f);
    Step(5);
    EXPECT_TRUE(behind->IsSleeping());
    EXPECT_EQ(behind->Velocity(), Vector3(0.f));
    for (Rigidbody* b : {ahead, beside}) {
        EXPECT_FALSE(b->IsSleeping()) << b->GetGameObject().Name();
        EXPECT_GT(b->Velocity().x, 1.f) << b->GetGameObject().Name();
    }
    Physics::ClearFocus();
    // Resting has set the velocity to zero, so the ball needs a new push once the focus is
    // cleared. It must then keep moving through the same five steps that stopped it before.
    behind->SetVelocity({2.f, 0.f, 0.f});
    Step(5);
    EXPECT_FALSE(behind->IsSleeping());
    EXPECT_GT(behind->Velocity().x, 1.f);
}

TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        bool torque;
        float before; // speed along the push right after it
        float after;  // after one step
    };
    // Mass 2; a ball of radius 0.5 has inertia 0.4 m r^2 = 0.2.
    const Case cases[] = {
        {ForceMode::Force, false, 0.f, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, false, 0.f, 10.f * 0.02f},
        {ForceMode::Impulse, false, 10.f / 2.f, 10.f / 2.f},
        {ForceMode::VelocityChange, false, 10.f, 10.f},
        {ForceMode::Force, true, 0.f, 1.f / 0.2f * 0.02f},
        {ForceMode::Acceleration, true, 0.f, 1.f * 0.02f},
        {ForceMode::Impulse, true, 1.f / 0.2f, 1.f / 0.2f},
        {ForceMode::VelocityChange, true, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.torque ? " torque" : " force"));
        Rigidbody* ball = Ball("Ball", {0.f, 0.f, 0.f});
        ball->SetMass(2.f);
        ball->SetUseGravity(false);
        // Without this the spin would decay during the two steps and the torque rows would miss
        // their values.
        ball->SetAngularDrag(0.f);
        if (c.torque) ball->AddTorque({0.f, 1.f, 0.f}, c.mode);
        else ball->AddForce({10.f, 0.f, 0.f}, c.mode);
        auto speed = [&] { return c.torque ? ball->AngularVelocity().y : ball->Velocity().x; };
        EXPECT_NEAR(speed(), c.before, 1e-4f);
        Step();
        EXPECT_NEAR(speed(), c.after, 1e-4f);
        Step(); // a force acts for one step only
        EXPECT_NEAR(speed(), c.after, 1e-4f);
        // Every ball is created at the origin, so the old one has to be gone before the next case
        // or the two would overlap.
        World::DestroyImmediate(&ball->GetGameObject());
    }
}

TEST_F(RigidbodyTest, ExplosionShrinksLinearlyToZeroAtTheRadius) {
    struct Case {
        float distance;
        float speed;
    };
    // The speed is 10 * (1 - distance / 5), so 2.5 gives 5 and 4.999 gives 0.002. Distance is
    // measured to the body's centre: at 5 the ball of radius 0.2 still reaches into the sphere and
    // yet gets nothing.
    const Case cases[] = {{0.f, 10.f}, {2.5f, 5.f}, {4.999f, 0.002f}, {5.f, 0.f}, {7.f, 0.f}};
    const Vector3 centre(1.f, 2.f, 3.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Rigidbody* body = Ball("Body", centre + Vector3(c.distance, 0.f, 0.f), 0.2f);
        body->SetUseGravity(false);
        body->AddExplosionForce(10.f, centre, 5.f, 0.f, ForceMode::VelocityChange);
        Vector3 v = body->Velocity();
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);
        if (c.distance > 0.f && c.speed > 0.f) {
            EXPECT_NEAR(v.x, c.speed, 1e-3f); // away from the centre
        }
        // At distance 0 there is no direction away from the centre, so up is used in its place.
        if (c.distance == 0.f) {
            EXPECT_NEAR(v.y, c.speed, 1e-3f); // at the centre: up
        }
        World::DestroyImmediate(&body->GetGameObject());
    }
    // An upward modifier lifts what it pushes sideways.
    Rigidbody* body = Ball("Lifted", centre + Vector3(2.f, 0.f, 0.f), 0.2f);
    body->AddExplosionForce(10.f, centre, 5.f, 1.f, ForceMode::VelocityChange);
    EXPECT_GT(body->Velocity().y, 1.f);
    EXPECT_GT(body->Velocity().x, 1.f);
    // Impulse mode divides by the mass.
    body->SetVelocity(Vector3(0.f));
    body->SetMass(4.f);
    body->AddExplosionForce(10.f, centre, 0.f, 0.f, ForceMode::Impulse); // radius 0: full force anywhere
    // The full 10 divided by mass 4 gives 2.5, with no reduction for the 2 units between body and
    // centre.
    EXPECT_NEAR(glm::length(body->Velocity()), 2.5f, 1e-4f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
    Rigidbody* body = Box("Frozen", {0.f, 5.f, 0.f});
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddForce({2.f, 3.f, 0.f}, ForceMode::VelocityChange);
    body->AddTorque({1.f, 1.f, 1.f}, ForceMode::VelocityChange);
    Step(25);
    Vector3 p = body->GetTransform().Position();
    // Neither the upward push of 3 nor gravity may move the frozen axis. The free x axis travels 2
    // * 0.02 * 25 = 1.
    EXPECT_FLOAT_EQ(p.y, 5.f);
    EXPECT_NEAR(p.x, 1.f, 1e-3f);
    EXPECT_LT(Quat::Angle(body->GetTransform().Rotation(), Quat::Identity()), 1e-3f);
}

TEST_F(RigidbodyTest, DragSlowsAndSpinIsCapped) {
    Rigidbody* free = Ball("Free", {0.f, 0.f, 0.f});
    Rigidbody* dragged = Ball("Dragged", {5.f, 0.f, 0.f});
    for (Rigidbody* b : {free, dragged}) {
        b->SetUseGravity(false);
        b->SetVelocity({4.f, 0.f, 0.f});
    }
    dragged->SetDrag(2.f);
    Step(50);
    EXPECT_NEAR(free->Velocity().x, 4.f, 1e-4f);
    // The exact decay over one second gives 4 * 0.135 = 0.54. Damping applied step by step lands
    // slightly off that, which the wide tolerance allows for.
    EXPECT_NEAR(dragged->Velocity().x, 4.f * std::exp(-2.f), 0.1f);
    free->AddTorque({0.f, 360.f, 0.f}, ForceMode::VelocityChange);
    // The limit applies as soon as the torque is added, without a step in between.
    EXPECT_NEAR(glm::length(free->AngularVelocity()), free->MaxAngularVelocity(), 1e-4f);
}

TEST_F(RigidbodyTest, BadMassIsRefusedWithTheObjectsName) {
    Rigidbody* body = Ball("Heavy", {0.f, 0.f, 0.f});
    // NaN compares false with every number, so a check for m <= 0 alone would let it through.
    for (float m : {0.f, -1.f, std::nanf("")}) {
        try {
            body->SetMass(m);
            ADD_FAILURE() << m;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_NE(std::string(e.what()).find("Heavy"), std::string::npos);
        }
    }
    // A refused value leaves the mass as it was, here the default of 1.
    EXPECT_EQ(body->Mass(), 1.f);
}
