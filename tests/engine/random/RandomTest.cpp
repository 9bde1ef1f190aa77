/*
 * Checks the seeded random numbers: the raw generator's sequence, repeatability from a seed, and
 * the bounds and spread of the ranges. The statistical tests seed the shared Random state first,
 * so their outcome is the same on each run.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using namespace eng;

// The published PCG32 reference sequence for seed 42, stream 54: any compiler or library that gives
// other numbers would break replays of seeded runs.
TEST(Random, GeneratorMatchesReferenceSequence) {
    Pcg32 g(42, 54);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected) EXPECT_EQ(g.NextU32(), e);
}

TEST(Random, SameSeedSameSequence) {
    // Seeds on each call and mixes both Range overloads, so integer and float draws must both
    // follow from the seed alone.
    auto draw = [](uint32_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
        }
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, IntRangeIsHalfOpen) {
    Random::Seed(1);
    struct Case {
        int min, max;
    };
    // The width of INT_MIN..INT_MAX does not fit in an int, so the range must be computed unsigned
    // or wider.
    for (Case c : {Case{0, 1}, {-3, 3}, {10, 13}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // Empty and reversed integer ranges return min.
    for (Case c : {Case{5, 5}, {5, 3}, {INT_MAX, INT_MIN}}) EXPECT_EQ(Random::Range(c.min, c.max), c.min);
}

TEST(Random, IntRangeReachesEveryValueEvenly) {
    Random::Seed(2);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 6)];
    // Expects 10000 per value, give or take 1000.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 60);  // within 10 %
}

TEST(Random, FloatRangeIsClosed) {
    Random::Seed(3);
    struct Case {
        float min, max;
    };
    // Unlike integers, reversed float bounds such as 3 and -3 still cover the interval between
    // them.
    for (Case c : {Case{0.0f, 1.0f}, {-2.5f, 7.25f}, {1e-6f, 2e-6f}, {3.0f, -3.0f}, {-1e30f, 1e30f}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Starting at the opposite ends lets the first draw replace both.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the interval instead of bunching at one end.
        EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f);
    }
    EXPECT_EQ(Random::Range(4.5f, 4.5f), 4.5f);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}
