#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, DefaultIsLinearFromZeroToOneAndClampsOutside) {
    AnimationCurve c;
    const std::pair<float, float> cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.25f, 0.25f}, {0.5f, 0.5f},
                                             {0.9f, 0.9f}, {1.f, 1.f}, {3.f, 1.f}};
    for (auto [t, v] : cases) EXPECT_NEAR(c.Evaluate(t), v, 1e-6f) << t;
}

TEST(AnimationCurve, HermiteSegmentsFollowTheirTangents) {
    // Flat tangents: the smooth step 3s^2 - 2s^3.
    AnimationCurve flat({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // A bump: leaves 0 rising at slope 2, comes back to 0 flat; time spans of 2 scale the slopes.
    AnimationCurve bump({{0.f, 0.f, 0.f, 2.f}, {2.f, 0.f, 0.f, 0.f}});
    EXPECT_NEAR(bump.Evaluate(1.f), 2.f * 2.f * 0.125f, 1e-6f); // h10(0.5) * dt * slope
    // Near the first key the curve rises at the out slope.
    EXPECT_NEAR(bump.Evaluate(0.001f) / 0.001f, 2.f, 1e-2f);
    // Keys beyond the range hold, they do not extrapolate the slopes.
    EXPECT_EQ(bump.Evaluate(-5.f), 0.f);
    EXPECT_EQ(bump.Evaluate(5.f), 0.f);
    // An infinite slope is a step.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0.f, 1.f, 0.f, inf}, {1.f, 3.f, inf, 0.f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 3.f);
}

TEST(AnimationCurve, MultiKeyCurvesPickTheirSegmentAndHitEveryKey) {
    AnimationCurve c = AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
    c.AddKey(2.f, 0.f);
    c.MakeLinear();
    EXPECT_NEAR(c.Evaluate(0.5f), 1.f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(1.f), 2.f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(1.5f), 1.f, 1e-6f);
    EXPECT_EQ(c.AddKey(1.f, 5.f), 1); // same time replaces
    EXPECT_EQ(c.Length(), 3);
    EXPECT_THROW(c.RemoveKey(3), ArgumentOutOfRangeException);
    EXPECT_EQ(AnimationCurve(std::vector<Keyframe>{}).Evaluate(0.5f), 0.f);
}

namespace {
AnimationCurve Parse(const char* text) {
    AnimationCurve c;
    LoadContext ctx("curves.json");
    FieldCodec<AnimationCurve>::Read(c, nlohmann::json::parse(text), ctx);
    return c;
}
std::string ParseError(const char* text) {
    try {
        Parse(text);
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(AnimationCurve, WrittenForms) {
    AnimationCurve pairs = Parse("[[0, 0], [1, 2]]");
    EXPECT_NEAR(pairs.Evaluate(0.5f), 1.f, 1e-6f); // straight segment without slopes
    AnimationCurve full = Parse("{\"keys\": [[0, 0, 0, 0], {\"time\": 1, \"value\": 1, \"in\": 0, \"out\": 0}]}");
    EXPECT_NEAR(full.Evaluate(0.25f), 0.15625f, 1e-6f);
    AnimationCurve stepped = Parse("[[0, 1, 0, \"inf\"], [1, 3, \"inf\", 0]]");
    EXPECT_EQ(stepped.Evaluate(0.5f), 1.f);
    EXPECT_NE(ParseError("[[0, 0], [0, 1]]").find("at /1: key times must increase"), std::string::npos);
    EXPECT_NE(ParseError("[[0, 0, 1]]").find("at /0:"), std::string::npos);
    EXPECT_NE(ParseError("{\"keys\": [{\"time\": 0, \"value\": 0, \"in\": 1}]}").find("/keys/0"), std::string::npos);
    EXPECT_NE(ParseError("\"linear\"").find("expected a curve"), std::string::npos);
}
