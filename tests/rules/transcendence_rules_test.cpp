#include "rules/transcendence_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/text/number_format.h"

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The float 1.4 is 1.39999997615814: level 2 is 195.99998, so it costs 195, not 196.
TEST(TranscendencePriceTest, AltagraPricesOfTheFirstLevels) {
    const std::int32_t expected[] = {100, 140, 195, 274, 384, 537, 752, 1054};
    for (std::int32_t level = 0; level < 8; ++level) {
        EXPECT_EQ(Rules::TranscendenceAltagraPrice(level), expected[level]) << level;
    }
}

// Level 51 is the first whose price passes 2^31 (2834845696 in single precision); it and
// every level above cost the int32 limit instead of an undefined or negative conversion.
TEST(TranscendencePriceTest, AltagraPriceSaturatesFromLevel51) {
    EXPECT_EQ(Rules::TranscendenceAltagraPrice(49), 1446349952);
    EXPECT_EQ(Rules::TranscendenceAltagraPrice(50), 2024889856);
    for (std::int32_t level : {51, 52, 100, 300, kInt32Max}) {
        EXPECT_EQ(Rules::TranscendenceAltagraPrice(level), kInt32Max) << level;
    }
}

TEST(TranscendencePriceTest, GemPriceStepsUpEveryTenLevels) {
    struct Case {
        std::int32_t level;
        std::int32_t gems;
    };
    const Case cases[] = {{0, 100},  {9, 100},  {10, 150}, {19, 150},  {20, 200},
                          {29, 200}, {35, 250}, {99, 550}, {100, 600}, {kInt32Max, kInt32Max}};
    for (const Case& c : cases) EXPECT_EQ(Rules::TranscendenceGemPrice(c.level), c.gems) << c.level;
}

// A damaged record's negative level must not give a negative price, which paying would
// turn into a credit.
TEST(TranscendencePriceTest, NegativeLevelCostsWhatLevelZeroCosts) {
    for (std::int32_t level : {-1, -15, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(Rules::TranscendenceAltagraPrice(level), 100) << level;
        EXPECT_EQ(Rules::TranscendenceGemPrice(level), 100) << level;
    }
}

// The base changes from 0.95 to 0.85 between levels 29 and 30; gems give ten times the chance.
TEST(TranscendenceChanceTest, KnownChances) {
    struct Case {
        std::int32_t level;
        float altagra;
        float gems;
    };
    const Case cases[] = {
        {0, 100.0f, 1000.0f},
        {10, 59.8736877f, 598.736877f},
        {29, 22.5935459f, 225.935455f},
        {30, 19.6874447f, 196.874451f},
        {35, 8.73542595f, 87.3542557f},
        {40, 3.8759551f, 38.759552f},
        {50, 0.763076603f, 7.63076591f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Rules::TranscendenceAltagraChance(c.level), c.altagra) << c.level;
        EXPECT_FLOAT_EQ(Rules::TranscendenceGemChance(c.level), c.gems) << c.level;
    }
}

TEST(TranscendenceChanceTest, TheRollMustFallBelowTheChance) {
    // Level 0 is sure with either currency, whatever the draw from [0, 100].
    EXPECT_TRUE(Rules::TranscendenceAttemptSucceeds(0, true, 99.99f));
    EXPECT_TRUE(Rules::TranscendenceAttemptSucceeds(0, false, 100.0f));
    // Level 29 with altagra: 22.59 %.
    EXPECT_TRUE(Rules::TranscendenceAttemptSucceeds(29, true, 22.5f));
    EXPECT_FALSE(Rules::TranscendenceAttemptSucceeds(29, true, 22.6f));
    // Level 35 with gems: 87.35 %.
    EXPECT_TRUE(Rules::TranscendenceAttemptSucceeds(35, false, 87.3f));
    EXPECT_FALSE(Rules::TranscendenceAttemptSucceeds(35, false, 87.4f));
    // An endless level has no chance left, not even with a draw of 0.
    EXPECT_FALSE(Rules::TranscendenceAttemptSucceeds(kInt32Max, false, 0.0f));
}

TEST(TranscendenceChanceTest, DecimalsBySize) {
    struct Case {
        float percent;
        std::int32_t decimals;
    };
    const Case cases[] = {{0.0f, 3}, {0.999f, 3}, {1.0f, 2}, {9.99f, 2}, {10.0f, 1}, {100.0f, 1}, {1000.0f, 1}};
    for (const Case& c : cases) EXPECT_EQ(Rules::TranscendenceChanceDecimals(c.percent), c.decimals) << c.percent;
}

// The texts the view shows: one, two or three decimals by size; gems at most 100 %.
TEST(TranscendenceChanceTest, ChanceTexts) {
    Engine::NumberFormat::SetLocale("en_US");
    auto text = [](float percent) {
        return Engine::NumberFormat::Format(percent, Rules::TranscendenceChanceDecimals(percent)) + "%";
    };
    auto gemText = [&text](std::int32_t level) { return text(std::min(100.0f, Rules::TranscendenceGemChance(level))); };
    EXPECT_EQ(text(Rules::TranscendenceAltagraChance(29)), "22.6%");
    EXPECT_EQ(text(Rules::TranscendenceAltagraChance(30)), "19.7%");
    EXPECT_EQ(text(Rules::TranscendenceAltagraChance(40)), "3.88%");
    EXPECT_EQ(text(Rules::TranscendenceAltagraChance(50)), "0.763%");
    for (std::int32_t level = 0; level <= 34; ++level) EXPECT_EQ(gemText(level), "100.0%") << level;
    EXPECT_EQ(gemText(35), "87.4%");
    Engine::NumberFormat::UseEnvironmentLocale();
}

}  // namespace
