/*
 * Builds a crowded scene from a seed, steps it and reduces the final body poses to one 64-bit
 * hash, so that whole runs can be compared by a single number. Run seeds the generator before the
 * first draw and resets the scene after hashing, because one test calls it several times.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Random.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

class DeterminismTest : public testing_support::PhysicsTest {
protected:
    // A pile of products dropped onto the floor, a swinging lamp and a
    // kinematic mover ploughing through; returns a hash of every final pose.
    uint64_t Run(int seed, int steps) {
        Random::InitState(seed);
        Ground();
        std::vector<Rigidbody*> bodies;
        // Every third body is a ball, 14 of the 40. Base heights climb from 3 to 14.7, before a
        // random offset of up to 2.
        for (int i = 0; i < 40; ++i) {
            Vector3 p = Random::InsideUnitSphere() * 2.f + Vector3(0.f, 3.f + 0.3f * static_cast<float>(i), 0.f);
            Rigidbody* b = (i % 3 == 0) ? Ball("Ball", p, 0.2f) : Box("Box", p, {0.3f, 0.4f, 0.2f});
            b->GetTransform().SetRotation(Random::RotationUniform());
            b->AddTorque(Random::InsideUnitSphere() * 3.f, ForceMode::VelocityChange);
            bodies.push_back(b);
        }
        Rigidbody* lamp = Box("Lamp", {0.f, 3.f, 3.f}, Vector3(0.5f));
        lamp->GetGameObject().AddComponent<HingeJoint>()->SetAnchor({0.f, 2.f, 0.f});
        lamp->SetVelocity({4.f, 0.f, 0.f});
        bodies.push_back(lamp);
        // Not added to bodies, so its scripted pose stays out of the hash.
        Rigidbody* mover = Box("Mover", {-6.f, 0.5f, 0.f}, Vector3(1.f), true);
        for (int i = 0; i < steps; ++i) {
            mover->GetTransform().SetPosition({-6.f + 0.05f * static_cast<float>(i), 0.5f, 0.f});
            Step();
        }
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](const void* data, size_t n) {
            auto* p = static_cast<const unsigned char*>(data);
            // Takes raw bytes in order, so even the last bit of a float counts; the product wraps
            // at 64 bits.
            for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        for (Rigidbody* b : bodies) {
            Vector3 p = b->GetTransform().Position();
            Quaternion q = b->GetTransform().Rotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
        }
        ResetAll();
        return h;
    }
};

TEST_F(DeterminismTest, SameSeedAndStepsGiveTheSamePoses) {
    uint64_t first = Run(7, 240);
    EXPECT_EQ(Run(7, 240), first);
    EXPECT_NE(Run(8, 240), first); // the hash sees the poses
}
