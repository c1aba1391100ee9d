/*
 * Pins the protection chance, the fragment chance on a success and the fragment payout, all
 * computed from a player record. Each test starts from a repaired record, adds costumes, items or
 * abilities, and compares with exact equality. The expected values therefore repeat the
 * single-precision steps in the same order as the rules. In the payout each bonus is rounded to a
 * whole number before the next one applies, so reordering two steps can change the result.
 */
#include "rules/forging_chances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "rule_records.h"

namespace {

using rules_test::OwnCostumes;
using rules_test::OwnItems;
using rules_test::RepairedRecord;
using rules_test::SetAbilities;

// The bonuses simply add: 3 + 4 + 5 = 12 for the candies, and costume 8 brings another 12 for 24.
// Whole numbers this small are exact in a float, so plain equality holds.
TEST(ProtectionChanceTest, CandiesAndCostumeEightAddWholePercents) {
    struct ProtectionCase {
        std::vector<std::string_view> items;
        bool costume8;
        float chance;
    };
    const ProtectionCase cases[] = {
        {{}, false, 0.0f},
        {{"RedCandy"}, false, 3.0f},
        {{"BlueCandy"}, false, 4.0f},
        {{"OrangeCandy"}, false, 5.0f},
        {{"RedCandy", "BlueCandy", "OrangeCandy"}, false, 12.0f},
        {{}, true, 12.0f},
        {{"RedCandy", "BlueCandy", "OrangeCandy"}, true, 24.0f},
        {{"BlueGlove", "RedSkull"}, false, 0.0f},  // other items do not protect
    };
    for (const ProtectionCase& c : cases) {
        PlayerDataClass data = RepairedRecord();
        for (std::string_view id : c.items) data.altagraShopItemBought.Add(id);
        if (c.costume8) OwnCostumes(data, {8});
        EXPECT_EQ(ForgingChances::GetProtectionChance(data), c.chance) << c.items.size() << " items, " << c.costume8;
    }
}

TEST(FragmentOnSuccessChanceTest, GlovesAndAbilityAddInSinglePrecision) {
    PlayerDataClass data = RepairedRecord();
    EXPECT_EQ(ForgingChances::GetFragmentOnSuccessChance(data), 0.0f);  // a success never pays then

    OwnItems(data, {"YellowGlove"});
    EXPECT_EQ(ForgingChances::GetFragmentOnSuccessChance(data), 0.15f);

    // These join the YellowGlove from above, so all four gloves count from here on.
    OwnItems(data, {"BrownGlove", "BlueGlove", "RedGlove"});
    // Float addition depends on its order, so the sum is built one glove at a time from the
    // smallest share up, as the exact comparison requires.
    float all = 0.1f + 0.15f;
    all = all + 0.2f;
    all = all + 0.25f;
    EXPECT_EQ(ForgingChances::GetFragmentOnSuccessChance(data), all);

    SetAbilities(data, {{4, 8, false}, {3, 8, true}});  // +0.2 and +0.1 percentage points
    // The ability shares are summed on their own first and then added to the gloves' sum; adding
    // them one by one to the sum could differ in the last bit.
    EXPECT_EQ(ForgingChances::GetFragmentOnSuccessChance(data), all + ((0.0f + 0.2f) + 0.1f));
}

struct PayoutCase {
    std::int32_t draw;
    std::int32_t paid;
};

TEST(FragmentPayoutTest, TimesOneAndAHalfRoundedHalfToEven) {
    // Level 10 draws 10 to 20; halves go to the even neighbour (16.5 -> 16, 19.5 -> 20).
    const PayoutCase cases[] = {{0, 0}, {1, 2}, {10, 15}, {11, 16}, {12, 18}, {13, 20}, {15, 22}, {17, 26}, {20, 30}};
    const PlayerDataClass data = RepairedRecord();
    for (const PayoutCase& c : cases) EXPECT_EQ(ForgingChances::GetFragmentPayout(data, c.draw), c.paid) << c.draw;
}

TEST(FragmentPayoutTest, ArrowsEachAddTheirShareOfTheSumBeforeThem) {
    PlayerDataClass data = RepairedRecord();
    OwnItems(data, {"PoisonArrow", "FrozenArrow", "GoldArrow"});
    // 10: +round(1.0) = 11, +round(2.2) = 13, +round(3.9) = 17; 17 * 1.5 = 25.5 -> 26.
    // 15: +round(1.5) = 2 (to even) = 17, +round(3.4) = 20, +round(6.0) = 26; 26 * 1.5 = 39.
    const PayoutCase cases[] = {{10, 26}, {15, 39}};
    for (const PayoutCase& c : cases) EXPECT_EQ(ForgingChances::GetFragmentPayout(data, c.draw), c.paid) << c.draw;

    // A lone arrow shows the tie going down: 2.5 becomes 2, where rounding up would give 28 * 1.5
    // = 42.
    PlayerDataClass poisonOnly = RepairedRecord();
    OwnItems(poisonOnly, {"PoisonArrow"});
    EXPECT_EQ(ForgingChances::GetFragmentPayout(poisonOnly, 25), 40);  // +round(2.5) = 2 -> 27 * 1.5 = 40.5 -> 40
}

TEST(FragmentPayoutTest, RingsCostumeFourAndAbilityMixed) {
    PlayerDataClass data = RepairedRecord();
    OwnCostumes(data, {4, 7});  // three costumes owned with costume 0
    OwnItems(data, {"FrozenArrow", "WoodenRing", "KingRing"});
    SetAbilities(data, {{4, 6, false}});  // fragments +15 %

    // For a draw of 20 the steps are 20 + 4 = 24, then 25, 29, doubled to 58, then 67, and 67 *
    // 1.5 = 100.5, which goes to the even 100.
    for (std::int32_t draw : {20, 37, 61}) {
        auto round = [](float v) {
            return static_cast<std::int32_t>(std::nearbyint(v));
        };  // default mode: ties to even
        std::int32_t n = draw;
        const std::int32_t b = round(static_cast<float>(n) * 0.2f * 1.0f);
        n = n + b;
        // The exponent is the number of owned costumes, here 3, so both ring factors grow with the
        // collection.
        n = round(rules_test::Pow32(1.02f, 3) * static_cast<float>(n));
        n = round(rules_test::Pow32(1.05f, 3) * static_cast<float>(n));
        n = 2 * n;
        n = round(data.abilityEffects[5] * static_cast<float>(n));
        n = round(static_cast<float>(n) * 1.5f);
        EXPECT_EQ(ForgingChances::GetFragmentPayout(data, draw), n) << draw;
    }
}

TEST(FragmentPayoutTest, SinglePrecisionProductsLandOnHalvesThatGoToEven) {
    // The +15 % ability total is 1.14999998 in single precision; times 10 it rounds to
    // exactly 11.5, which goes to 12 (12 * 1.5 = 18); times 30 it rounds to 34.5, which
    // goes to 34 (34 * 1.5 = 51).
    PlayerDataClass data = RepairedRecord();
    SetAbilities(data, {{4, 6, false}});
    // The expected payouts rest on these two products being exact halves, so the test stops here
    // if the arithmetic gives anything else.
    ASSERT_EQ(data.abilityEffects[5] * 10.0f, 11.5f);
    ASSERT_EQ(data.abilityEffects[5] * 30.0f, 34.5f);
    EXPECT_EQ(ForgingChances::GetFragmentPayout(data, 10), 18);
    EXPECT_EQ(ForgingChances::GetFragmentPayout(data, 30), 51);
}

TEST(FragmentPayoutTest, HugeDrawsSaturateInsteadOfWrapping) {
    PlayerDataClass data = RepairedRecord();
    OwnCostumes(data, {4});
    OwnItems(data, {"PoisonArrow", "FrozenArrow", "GoldArrow"});
    // The three arrows lift this draw to about 1.84 billion, still within 32 bits; the later
    // factors take it past the limit, where the payout must stay at the maximum instead of turning
    // negative.
    const std::int32_t paid = ForgingChances::GetFragmentPayout(data, std::numeric_limits<std::int32_t>::max() / 2);
    EXPECT_EQ(paid, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
