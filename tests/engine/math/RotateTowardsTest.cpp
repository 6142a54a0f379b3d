#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

struct TurnCase {
    Vector3 from, to;
    float maxDegrees;
    float expectedAngleFromStart;
};

TEST(RotateTowards, TurnsByAtMostTheLimitAndNeverPastTheTarget) {
    const TurnCase cases[] = {
        {Vec3::forward, Vec3::up, 15.f, 15.f},
        {Vec3::forward, Vec3::up, 120.f, 90.f},                 // stops on the target
        {Vec3::forward * 3.f, Vec3::right * 0.1f, 30.f, 30.f},  // lengths do not matter to the turn
        {Vec3::forward, Vec3::back, 20.f, 20.f},                // opposite: still turns
        {Vec3::forward, Vec3::forward, 45.f, 0.f},
    };
    for (const TurnCase& c : cases) {
        Vector3 r = Vec3::RotateTowards(c.from, c.to, c.maxDegrees, 0.f);
        EXPECT_NEAR(Vec3::Angle(c.from, r), c.expectedAngleFromStart, 1e-2f);
        EXPECT_NEAR(Vec3::Magnitude(r), Vec3::Magnitude(c.from), 1e-4f); // no length change allowed
        // The turn goes toward the target, in the plane of the two.
        if (c.expectedAngleFromStart > 0.f && Vec3::Angle(c.from, c.to) < 179.f) {
            EXPECT_NEAR(Vec3::Angle(c.from, r) + Vec3::Angle(r, c.to), Vec3::Angle(c.from, c.to), 1e-2f);
        }
    }
}

TEST(RotateTowards, ForwardTurnedTowardUpLiftsItsHeight) {
    Vector3 r = Vec3::RotateTowards(Vec3::forward, Vec3::up, 25.f, 0.f);
    EXPECT_NEAR(r.y, std::sin(25.f * Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(r.z, std::cos(25.f * Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(r.x, 0.f, 1e-6f);
}

} // namespace
