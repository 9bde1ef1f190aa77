/*
 * Compares each easing curve in the table with known values, then samples it finely to check its
 * overall shape. Both tests walk the same table, so a curve added there gets both checks, and one
 * that leaves the 0 to 1 range needs its own branch in the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

using namespace eng;

namespace {
struct Curve {
    Ease ease;
    const char* name;
    // Values at a quarter, half and three quarters of the time. OutQuad at 0.25 gives 1 - 0.75 *
    // 0.75 = 0.4375.
    float at25, at50, at75;
};
// Reference values worked out by hand from the usual definitions.
const Curve kCurves[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f, 0.8535534f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f, 0.1825903f},
};
}  // namespace

TEST(Ease, CurvesHitTheirEndsAndReferencePoints) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at75, 1e-5f);
    }
}

TEST(Ease, BackCurvesLeaveTheRangeByAboutTenPercentOthersStayMonotonic) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        float lo = 0, hi = 0, prev = 0;
        bool monotonic = true;
        for (int i = 0; i <= 1000; ++i) {
            const float v = EaseValue(c.ease, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The small slack keeps float rounding on a flat stretch from counting as a step back.
            if (v < prev - 1e-6f) monotonic = false;
            prev = v;
        }
        // The peak lies near 1.1, then the curve comes back down to 1; InBack mirrors this below 0
        // before it rises.
        if (c.ease == Ease::OutBack) {
            EXPECT_NEAR(hi, 1.0998f, 1e-3f);
            EXPECT_FALSE(monotonic);
        } else if (c.ease == Ease::InBack) {
            EXPECT_NEAR(lo, -0.0998f, 1e-3f);
            EXPECT_FALSE(monotonic);
        } else {
            EXPECT_TRUE(monotonic);
            EXPECT_GE(lo, 0.0f);
            EXPECT_LE(hi, 1.0f + 1e-6f);
        }
    }
}
