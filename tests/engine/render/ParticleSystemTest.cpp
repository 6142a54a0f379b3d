/*
 * Drives particle systems without drawing them and checks emission, motion, lifetime, random
 * sampling and what happens at the end. Most tests configure a system, start it with Play or Emit
 * and then step it by hand through Simulate, so times are exact. Two tests run the engine's frame
 * loop instead, where time can be banked until CatchUp is called.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

class Particles : public testing_support::EngineTest {
protected:
    ParticleSystem* Make(const Vector3& at = Vector3(0.f)) {
        GameObject* go = GameObject::Create("Fx");
        go->GetTransform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Clears the system, so each test starts with no particles and decides itself when
        // emission begins.
        ps->Stop(true);
        return ps;
    }
};

// The clock reads 0, 0.4, 0.6, 1.1 and 3.1 seconds at the checks. The second burst at 0.5 falls in
// the second step, giving 5 + 7 = 12.
TEST_F(Particles, BurstsFireOnTimeAndAOneShotEnds) {
    ParticleSystem* ps = Make();
    ps->SetLooping(false);
    ps->SetDuration(1.f);
    ps->SetRateOverTime(0.f);
    ps->SetBursts({{0.f, 5}, {0.5f, 7}});
    ps->SetStartLifetime(2.f, 2.f);
    int stopped = 0;
    ps->SetOnStopped([&](ParticleSystem&) { ++stopped; });
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 5); // the burst at 0 on the frame of Play
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    ps->Simulate(0.5f);
    EXPECT_FALSE(ps->IsPlaying()); // past its duration
    EXPECT_TRUE(ps->IsAlive());    // particles still live
    // The callback waits for the last particle, not for the end of emission. The later burst lives
    // until about 2.5 seconds, so it fires within the final step.
    EXPECT_EQ(stopped, 0);
    ps->Simulate(2.f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(stopped, 1);
}

TEST_F(Particles, ContinuousEmissionLoopsAndRespectsTheCap) {
    ParticleSystem* ps = Make();
    ps->SetRateOverTime(20.f);
    ps->SetDuration(0.5f);
    ps->SetLooping(true);
    // Longer than the whole test, so no particle dies and the count shows emission alone.
    ps->SetStartLifetime(10.f, 10.f);
    ps->Play();
    for (int i = 0; i < 60; ++i) ps->Simulate(1.f / 60.f);
    EXPECT_NEAR(ps->ParticleCount(), 20, 1); // one second at 20 a second, across two loops
    EXPECT_TRUE(ps->IsPlaying());
    ps->SetMaxParticles(25);
    for (int i = 0; i < 60; ++i) ps->Simulate(1.f / 60.f);
    // Another second would bring the count to about 40 without the cap.
    EXPECT_EQ(ps->ParticleCount(), 25);
    ps->Stop();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 25); // stopping keeps what is alive
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, MotionGravityAndLifeCurves) {
    ParticleSystem* ps = Make({0, 10, 0});
    ps->SetSimulationSpace(SimulationSpace::World);
    ps->SetShape(ParticleShape::Point);
    ps->SetStartSpeed(0.f, 0.f);
    ps->SetStartLifetime(2.f, 2.f);
    ps->SetStartSize(1.f, 1.f);
    ps->SetGravity(1.f);
    ps->SetStartColor({1.f, 1.f, 1.f, 1.f});
    ps->SetColorOverLifetime({{1, 1, 1, 1}, {1, 0, 0, 0}});
    ps->SetSizeOverLifetime({1.f, 3.f});
    ps->Emit(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const int steps = 100;
    for (int i = 0; i < steps; ++i) ps->Simulate(0.01f); // one second
    const auto& p = ps->Particles()[0];
    // Stepwise integration may differ from the exact fall by about half of 9.81 * 0.01, or 0.049,
    // which the tolerance of 0.06 covers.
    EXPECT_NEAR(p.position.y, 10.f - 0.5f * 9.81f, 0.06f); // free fall for a second
    EXPECT_NEAR(p.position.x, 0.f, 1e-5f);
    // The particle is one second into a life of two, so both curves are read at their midpoint.
    EXPECT_NEAR(ps->SizeNow(p), 2.f, 1e-3f);                // half way from 1 to 3
    Color c = ps->ColorNow(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(c.r, 1.f, 1e-5f);
    Bounds b = ps->WorldBounds();
    EXPECT_TRUE(b.Contains(p.position));
}

// In local space the stored positions are relative to the object. Moving it leaves them at zero,
// and only the world bounds shift to x = 5.
TEST_F(Particles, LocalSimulationFollowsTheObject) {
    ParticleSystem* ps = Make();
    ps->SetSimulationSpace(SimulationSpace::Local);
    ps->SetStartSpeed(0.f, 0.f);
    ps->SetStartLifetime(5.f, 5.f);
    ps->SetShape(ParticleShape::Point);
    ps->Emit(3);
    ps->GetTransform().SetPosition({5, 0, 0});
    ps->Simulate(0.01f);
    EXPECT_NEAR(ps->WorldBounds().center.x, 5.f, 1e-3f);
    for (const auto& p : ps->Particles()) EXPECT_NEAR(glm::length(p.position), 0.f, 1e-5f);
}

TEST_F(Particles, FrameLoopAdvancesPlayingSystemsAndDisablingClears) {
    ParticleSystem* ps = Make();
    ps->SetRateOverTime(60.f);
    ps->SetStartLifetime(5.f, 5.f);
    ps->Play();
    Frames(30); // half a second of frames
    // No camera draws it: the loop banks the time and the system catches up
    // when it is next looked at.
    EXPECT_NEAR(ps->PendingTime(), 0.5f, 0.02f);
    // Particles are emitted only here, from the banked half second: 60 * 0.5 = 30.
    ps->CatchUp();
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    ps->GetGameObject().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, OwnGeneratorLeavesTheSharedSequenceAlone) {
    ParticleSystem* a = Make();
    a->SetShape(ParticleShape::Sphere, 1.f);
    a->SetStartSpeed(1.f, 3.f);
    Random::InitState(7);
    const float expected = [] {
        Random::InitState(7);
        return Random::Value();
    }();
    // Computing the expected value used up one number, so the seed is set again. If Emit drew from
    // the shared generator, the next Value would be a later number of the sequence.
    Random::InitState(7);
    a->Emit(10);
    EXPECT_EQ(Random::Value(), expected);
    // Distinct particles: the shape and speed ranges are really sampled.
    EXPECT_NE(a->Particles()[0].position, a->Particles()[1].position);
    EXPECT_NE(glm::length(a->Particles()[0].velocity), glm::length(a->Particles()[1].velocity));
    for (const auto& p : a->Particles()) {
        // The object sits at the origin, so the distance from zero is also the distance from the
        // shape's centre, at most its radius of 1.
        EXPECT_LE(glm::length(p.position), 1.f + 1e-4f);
        EXPECT_GE(glm::length(p.velocity), 1.f - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 3.f + 1e-4f);
    }
}

TEST_F(Particles, StopActionsAndTwoStartColours) {
    struct Case {
        ParticleStopAction action;
        bool activeAfter, destroyedAfter;
    } cases[] = {{ParticleStopAction::None, true, false},
                 {ParticleStopAction::Disable, false, false},
                 {ParticleStopAction::Destroy, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        ParticleSystem* ps = Make();
        ps->SetLooping(false);
        ps->SetDuration(0.2f);
        ps->SetRateOverTime(0.f);
        ps->SetBursts({{0.f, 20}});
        ps->SetStartLifetime(0.5f, 0.5f);
        ps->SetStartColor({1, 0, 0, 1}, {0, 0, 1, 1});
        ps->SetStopAction(c.action);
        // Held as a Ref because the Destroy case removes the object: the Ref then tests false,
        // while the raw ps pointer must no longer be used.
        Ref<GameObject> go = &ps->GetGameObject();
        ps->Play();
        ASSERT_EQ(ps->ParticleCount(), 20);
        float minR = 1, maxR = 0;
        for (const auto& p : ps->Particles()) {
            // Any blend of pure red and pure blue keeps red + blue at 1, whereas picking the two
            // channels separately would not.
            EXPECT_NEAR(p.color.r + p.color.b, 1.f, 1e-4f); // a mix of the two
            minR = std::min(minR, p.color.r);
            maxR = std::max(maxR, p.color.r);
        }
        EXPECT_GT(maxR - minR, 0.3f);
        // About 0.33 seconds is past the 0.2 of emission but short of the 0.5 lifetime, so the
        // stop action must not have run yet. Twenty more frames reach about 0.67, when every
        // particle is dead.
        Frames(20); // a third of a second: emission over, particles alive
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->ActiveSelf());
        Frames(20);
        EXPECT_EQ(!go, c.destroyedAfter);
        // A destroyed object has no active state to read, so activeAfter goes unused in the
        // Destroy case.
        if (go) {
            EXPECT_EQ(go->ActiveSelf(), c.activeAfter);
        }
    }
}
