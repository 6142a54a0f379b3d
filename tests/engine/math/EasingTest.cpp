/*
 * Checks the easing functions at both ends and halfway, and that each name parses back to its own
 * ease. The end and name tests cast the integers below Ease::Count to the enum, so an ease added
 * before Count is covered by them at once, while the halfway table has to be extended by hand.
 */
#include <gtest/gtest.h>

#include "engine/math/Easing.h"

using namespace engine;

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.f), 0.f) << Easing::Name(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 1.f), 1.f) << Easing::Name(e);
    }
}

TEST(Easing, KnownValuesAtHalfway) {
    struct Case {
        Ease ease;
        float half;
    };
    // An Out curve is its In curve turned about the centre, so each such pair adds up to 1 here:
    // InQuad is 0.5 squared = 0.25 and OutQuad is 1 - 0.25 = 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},
        {Ease::InQuint, 0.03125f},    {Ease::OutQuint, 0.96875f},   {Ease::InSine, 0.2928932f},
        {Ease::OutSine, 0.7071068f},  {Ease::InOutSine, 0.5f},      {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},    {Ease::InOutExpo, 0.5f},      {Ease::InCirc, 0.1339746f},
        {Ease::OutCirc, 0.8660254f},  {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},      {Ease::InBounce, 0.234375f},  {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f) << Easing::Name(c.ease);
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Easing::Parse(Easing::Name(e)), e);
    }
    EXPECT_FALSE(Easing::Parse("outquad").has_value());
}
