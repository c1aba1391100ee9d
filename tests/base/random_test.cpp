/*
 * Checks the bounds of integer and real draws and that a seed fixes the sequence; each test seeds
 * first, so its draws repeat on every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/random.h"

using Engine::Random;

TEST(RandomRange, IntegerDrawsExcludeTheUpperEndAndReachTheLower) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// The upper end is never drawn, so a roll under a chance of 100 always wins.
TEST(RandomRange, RealDrawsReachTheLowerEndAndStayBelowTheUpper) {
    Random::InitState(7);
    float lo = 1.0f, hi = 0.0f;
    // With 200000 draws, about 20 should fall within 1e-4 of each end.
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(RandomRange, TheSameSeedRepeatsTheSameDraws) {
    Random::InitState(42);
    const float a = Random::Range(0.0f, 100.0f);
    const int b = Random::Range(0, 1000);
    // The draws below must come in the same order and kinds as above to match.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0.0f, 100.0f), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}
