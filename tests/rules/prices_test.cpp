/*
 * Pins the price of a forging attempt and the sale price of a sword, both read from a player
 * record. The attempt price is built in single precision and widened only for the ability factor,
 * while the sale price is a chain of double multiplications by widened float constants. Both end
 * in a floor, so a change of precision or order can shift the result by a whole unit. The longer
 * tests rebuild the same chain step by step for that reason.
 */
#include "rules/forging_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rule_records.h"

namespace {

using rules_test::OwnCostumes;
using rules_test::OwnItems;
using rules_test::Pow32;
using rules_test::RepairedRecord;
using rules_test::SetAbilities;

TEST(AttemptPriceTest, PriceListWithoutAbilities) {
    struct PriceCase {
        int level;
        double price;
    };
    // The price is floor(1.8^(level - 1)) * 30. Level 6 gives 1.8^5 = 18.9, floored to 18, so 540;
    // level 0 gives 0.56, floored to 0, so the first attempt is free.
    const PriceCase cases[] = {{0, 0.0}, {1, 30.0}, {2, 30.0}, {3, 90.0}, {4, 150.0}, {5, 300.0}, {6, 540.0}};
    for (const PriceCase& c : cases) {
        PlayerDataClass data = RepairedRecord();
        data.swordLevel = c.level;
        EXPECT_EQ(Rules::AttemptPrice(data), c.price) << c.level;
    }
}

TEST(AttemptPriceTest, OverflowsToInfinityFromLevel147) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 146;
    const double last = Rules::AttemptPrice(data);
    EXPECT_TRUE(std::isfinite(last));
    EXPECT_NEAR(last, 3.1e38, 0.05e38);
    // At level 146 the product is still below the float limit of about 3.4e38. One more factor of
    // 1.8 passes it, and the infinity survives the widening to double.
    EXPECT_EQ(last, static_cast<double>(std::floor(Pow32(1.8f, 145)) * 30.0f));
    for (int level : {147, 148, 200}) {
        data.swordLevel = level;
        EXPECT_EQ(Rules::AttemptPrice(data), std::numeric_limits<double>::infinity()) << level;
    }
}

TEST(AttemptPriceTest, TheAbilityFactorMultipliesInDoublePrecision) {
    // At level 6 the price before the ability is 540. With the rank 1 cost ability the
    // factor is 0.95f = 0.949999988...; in double 540 * that is 512.99999..., floored to
    // 512, while a single-precision product would round up to 513 first.
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 6;
    SetAbilities(data, {{1, 5, false}});
    ASSERT_EQ(data.abilityEffects[4], 0.95f);
    ASSERT_EQ(std::floor(540.0f * 0.95f), 513.0f);
    EXPECT_EQ(Rules::AttemptPrice(data), 512.0);

    // Two cost abilities compound: -40 % then -20 %.
    SetAbilities(data, {{4, 5, false}, {3, 5, true}});
    data.swordLevel = 20;
    // The factor is built in float, the later ability multiplied onto the earlier: 0.8 * (0.6 * 1)
    // = 0.48. Only then is it widened.
    const double expected = std::floor(static_cast<double>(std::floor(Pow32(1.8f, 19)) * 30.0f) *
                                       static_cast<double>((1.0f + -20.0f * 0.01f) * ((1.0f + -40.0f * 0.01f) * 1.0f)));
    EXPECT_EQ(Rules::AttemptPrice(data), expected);
}

TEST(SalePriceTest, DoublesWithEveryLevel) {
    PlayerDataClass data = RepairedRecord();
    // With no bonuses the price is 100 * 2^level * 2, which makes 200 at level 0.
    EXPECT_EQ(Rules::SalePrice(data, 0), 200.0);
    EXPECT_EQ(Rules::SalePrice(data, 1), 400.0);
    EXPECT_EQ(Rules::SalePrice(data, 10), 200.0 * 1024.0);
    data.swordLevel = 1;
    EXPECT_EQ(Rules::SalePrice(data, data.swordLevel), 400.0);  // the record's level
}

TEST(SalePriceTest, HammerTierIsCappedAt27) {
    struct TierCase {
        int hammerLevel;
        int tier;
    };
    // The tier is the hammer level divided by ten and rounded down, so 269 is still tier 26 and
    // everything from 270 on stays at 27.
    const TierCase cases[] = {{0, 0}, {9, 0}, {10, 1}, {269, 26}, {270, 27}, {300, 27}, {5000, 27}};
    for (const TierCase& c : cases) {
        PlayerDataClass data = RepairedRecord();
        data.hammerLevel = c.hammerLevel;
        const double expected = std::floor(8.0 * 100.0 * std::pow(static_cast<double>(1.1f), c.tier) * 2.0);
        EXPECT_EQ(Rules::SalePrice(data, 3), expected) << c.hammerLevel;
    }
}

TEST(SalePriceTest, CostumesOneToSixEachWidenedFromSinglePrecision) {
    PlayerDataClass data = RepairedRecord();
    OwnCostumes(data, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // 7 to 10 do not touch the price
    double p = 32.0 * 100.0;
    // Costumes 1 to 6 in order. Each constant is a float widened on its own, because multiplying
    // them in float first would round differently.
    for (float costume : {1.1f, 1.2f, 1.2f, 1.25f, 1.25f, 1.25f}) p = p * static_cast<double>(costume);
    EXPECT_EQ(Rules::SalePrice(data, 5), std::floor(p * 2.0));
}

TEST(SalePriceTest, LeathersShieldsAbilityAndHammerTogether) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 40;
    data.hammerLevel = 137;        // tier 13
    OwnCostumes(data, {2, 4, 9});  // four costumes owned with costume 0
    OwnItems(data, {"RedLeather", "GrayLeather", "GoldLeather", "WhiteShield", "RedShield"});
    SetAbilities(data, {{3, 4, false}, {2, 4, false}});  // sale +20 % then +12 %

    // The factors follow in a fixed order: hammer tier, costumes 2 and 4, the three leathers, the
    // two shields, the ability and the final doubling. The only floor comes at the very end.
    double p = std::ldexp(100.0, 40);
    p = p * std::pow(static_cast<double>(1.1f), 13.0);
    // Costume 2 gives 1.2 and costume 4 gives 1.25; costume 9 adds no factor of its own but still
    // counts for the shields.
    p = p * static_cast<double>(1.2f);
    p = p * static_cast<double>(1.25f);
    p = p * static_cast<double>(1.0f + 0.1f);
    p = p * static_cast<double>(1.0f + 0.2f);
    p = p * static_cast<double>(1.0f + 0.5f);
    // Shields count the collection: each is raised to the number of owned costumes, here 4.
    p = p * static_cast<double>(Pow32(1.05f, 4));
    p = p * static_cast<double>(Pow32(1.08f, 4));
    p = p * static_cast<double>((1.0f + 12.0f * 0.01f) * ((1.0f + 20.0f * 0.01f) * 1.0f));
    p = p * 2.0;
    EXPECT_EQ(Rules::SalePrice(data, data.swordLevel), std::floor(p));

    // The sale price of another level reads the same bonuses.
    EXPECT_EQ(Rules::SalePrice(data, 41), std::floor(p * 2.0));
}

}  // namespace
