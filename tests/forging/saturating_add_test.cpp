/*
 * Runs 32-bit signed addition and subtraction over ordinary values and both ends of the range,
 * where a sum out of range must stop at the nearest limit.
 */
#include "core/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(SaturatingAddTest, ClampsAtTheLimitsInsteadOfWrapping) {
    struct AddCase {
        std::int32_t a;
        std::int32_t b;
        std::int32_t sum;
    };
    const AddCase cases[] = {
        {2, 3, 5},           {-7, 4, -3},
        {kMax - 1, 1, kMax}, {kMax, 1, kMax},
        {kMax, kMax, kMax},  {kMin + 1, -1, kMin},
        {kMin, -1, kMin},    {kMin, kMin, kMin},
        {kMax, kMin, -1},    {2000000000, 500000000, kMax},
    };
    for (const AddCase& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(SaturatingAddTest, SubtractionClampsToo) {
    EXPECT_EQ(SaturatingSubtract(10, 3), 7);
    EXPECT_EQ(SaturatingSubtract(kMin, 1), kMin);
    EXPECT_EQ(SaturatingSubtract(kMax, -1), kMax);
    // The exact result, 2147483648, is one above kMax. Negating kMin overflows too, so a
    // subtraction done as adding -b would break here.
    EXPECT_EQ(SaturatingSubtract(0, kMin), kMax);
}

}  // namespace
