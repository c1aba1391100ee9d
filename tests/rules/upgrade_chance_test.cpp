#include "rules/forging_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rule_records.h"

namespace {

using rules_test::OwnCostumes;
using rules_test::OwnItems;
using rules_test::Pow32;
using rules_test::RepairedRecord;
using rules_test::SetAbilities;

// The last step of the chance: times 1000, floored, tenths.
float Tenths(float c) {
    const float thousand = c * 1000.0f;
    return std::floor(thousand) / 10.0f;
}

struct LevelCase {
    int swordLevel;
    int hammerLevel;
    float expected;
};

TEST(UpgradeChanceTest, BaseChanceWithNothingOwned) {
    // 85.4 rather than 85.5 at level 1: 0.9f * 0.95f * 1000 is just below 855 in single
    // precision, and the floor keeps it there.
    const LevelCase cases[] = {
        {0, 0, 95.0f},
        {1, 0, 85.4f},
        {2, 0, 76.9f},
        {0, 30, 380.0f},
    };
    for (const LevelCase& c : cases) {
        PlayerDataClass data = RepairedRecord();
        data.hammerLevel = c.hammerLevel;
        EXPECT_EQ(Rules::UpgradeMinPercent(data, c.swordLevel), c.expected)
            << "level " << c.swordLevel << ", hammer " << c.hammerLevel;
    }
}

TEST(UpgradeChanceTest, TheLevellessFormReadsTheRecordsLevelAndOneDecimalIsKept) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 1;
    EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), 85.4f);
    // Far down the geometric fall the chance is still cut to tenths, never rounded up.
    for (int level : {20, 44, 60, 100}) {
        const float chance = Rules::UpgradeMinPercent(data, level);
        const float c = Pow32(0.9f, level) * 0.95f;
        EXPECT_EQ(chance, Tenths(c)) << level;
    }
    EXPECT_EQ(Rules::UpgradeMinPercent(data, 100), 0.0f);  // 0.9^100 * 95 is 0.0025 %
}

TEST(UpgradeChanceTest, ChargeAddsUpToFivePointsClampedAndUnrounded) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 1;
    struct ChargeCase {
        float charge;
        float added;
    };
    const ChargeCase cases[] = {{0.0f, 0.0f},   {100.0f, 5.0f}, {150.0f, 5.0f},
                                {-10.0f, 0.0f}, {50.0f, 2.5f},  {33.3f, 33.3f * 5.0f / 100.0f}};
    for (const ChargeCase& c : cases) {
        EXPECT_EQ(Rules::UpgradePercent(data, c.charge), 85.4f + c.added) << c.charge;
    }
    EXPECT_EQ(Rules::UpgradePercent(data, 100.0f), 90.4f);
}

TEST(UpgradeChanceTest, LastDurabilityFactorsApplyOnlyAtOneDurability) {
    // Costume 6 and the four shoes count only on the weapon's last durability point.
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 10;
    OwnCostumes(data, {6});
    OwnItems(data, {"BrownShoe", "WhiteShoe", "BlueShoe", "YellowShoe"});

    float c = Pow32(0.9f, 10) * 0.95f;
    const float plain = Tenths(c);
    c = c * 1.35f;
    c = c * (1.0f + 0.07f);
    c = c * (1.0f + 0.1f);
    c = c * (1.0f + 0.12f);
    c = c * (1.0f + 0.15f);
    const float lastPoint = Tenths(c);

    for (int durability : {1, 0}) {
        data.swordDurability = durability;
        EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), lastPoint) << durability;
    }
    for (int durability : {2, 3}) {
        data.swordDurability = durability;
        EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), plain) << durability;
    }
    EXPECT_GT(lastPoint, plain);
}

TEST(UpgradeChanceTest, ShieldsGrowWithEveryOwnedCostume) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 5;
    OwnItems(data, {"WhiteKiteShield"});
    const float c = Pow32(0.9f, 5) * 0.95f;
    EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), Tenths(c * Pow32(1.03f, 1)));  // costume 0 only
    // Costumes 1 and 2 have no chance factor of their own: the growth is the shield's.
    OwnCostumes(data, {1, 2});
    EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), Tenths(c * Pow32(1.03f, 3)));
}

TEST(UpgradeChanceTest, EachCostumeFactorAppliesOnItsOwn) {
    struct CostumeCase {
        std::size_t costume;
        float factor;
    };
    const CostumeCase cases[] = {{5, 1.4f},  {6, 1.35f}, {7, 1.15f}, {8, 1.15f}, {9, 1.2f},
                                 {10, 1.2f}, {1, 1.0f},  {2, 1.0f},  {3, 1.0f},  {4, 1.0f}};
    for (const CostumeCase& k : cases) {
        PlayerDataClass data = RepairedRecord();
        data.swordLevel = 3;
        OwnCostumes(data, {k.costume});
        const float c = Pow32(0.9f, 3) * 0.95f;
        EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), Tenths(c * k.factor)) << "costume " << k.costume;
    }
}

TEST(UpgradeChanceTest, ItemsCostumesAbilitiesHammerAndTranscendenceTogether) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 7;
    data.hammerLevel = 45;  // band 1, 15 levels in: 1 + 3 * 1 + 0.2 * 15 = 7
    data.hammerTransLevel = 4;
    data.swordDurability = 1;
    OwnCostumes(data, {5, 6, 9});  // four costumes owned with costume 0
    OwnItems(data, {"CopperIngot", "BlueShoe", "RedSkull", "BlueKiteShield"});
    SetAbilities(data, {{3, 1, false}, {1, 1, true}});  // success chance +30 % then +5 %

    const float ability = (1.0f + 5.0f * 0.01f) * ((1.0f + 30.0f * 0.01f) * 1.0f);
    ASSERT_EQ(data.abilityEffects[0], ability);

    float c = Pow32(0.9f, 7);
    c = c * 0.95f;
    c = c * 7.0f;
    c = c * 1.4f;
    c = c * 1.35f;
    c = c * 1.2f;
    c = c * (1.0f + 0.05f);
    c = c * (1.0f + 0.12f);
    c = c * (1.0f + 0.35f);
    c = c * Pow32(1.04f, 4);
    c = c * ability;
    c = c * Pow32(1.05f, 4);
    EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), Tenths(c));
    EXPECT_GT(Rules::UpgradeMinPercent(data, data.swordLevel), 100.0f);  // a sure level
}

TEST(UpgradeChanceTest, LateGameRecordWithEverythingOwned) {
    PlayerDataClass data = RepairedRecord();
    data.swordLevel = 120;
    data.hammerLevel = 269;
    data.hammerTransLevel = 37;
    data.swordDurability = 3;  // the shoes and costume 6 are off
    OwnCostumes(data, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    OwnItems(data, {"CopperIngot", "IronIngot", "SilverIngot", "BrownShoe", "WhiteShoe", "BlueShoe", "YellowShoe",
                    "WhiteSkull", "RedSkull", "WhiteKiteShield", "BlueKiteShield", "RedKiteShield", "RedSkullShield"});
    SetAbilities(data, {{4, 1, false}, {4, 1, false}, {2, 1, true}});

    float c = Pow32(0.9f, 120);
    c = c * 0.95f;
    c = c * (109.0f + (9.0f * 0.1f) * 29.0f);  // hammer 269: band 8, 29 levels in
    for (float costume : {1.4f, 1.15f, 1.15f, 1.2f, 1.2f}) c = c * costume;
    for (float ingot : {0.05f, 0.1f, 0.2f}) c = c * (1.0f + ingot);
    for (float skull : {0.2f, 0.35f}) c = c * (1.0f + skull);
    for (float shield : {1.03f, 1.04f, 1.06f, 1.1f}) c = c * Pow32(shield, 11);
    c = c * data.abilityEffects[0];
    c = c * Pow32(1.05f, 37);
    EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), Tenths(c));
}

TEST(UpgradeChanceTest, ARecordNotYetRepairedReadsAsNeutral) {
    // Loading pads the lists; before that the formula must neither read past them nor
    // treat the missing ability totals as 0.
    PlayerDataClass data;
    data.swordLevel = 1;
    EXPECT_EQ(Rules::UpgradeMinPercent(data, data.swordLevel), 85.4f);
}

}  // namespace

namespace {

// With hammer level 30 (a factor 4) levels 0 to 12 are sure: 95 * 0.9^12 * 4 = 107.7 %,
// then 96.9 % at 13. The count stops at the record, and at the number of weapons
// whatever an edited record holds.
TEST(SureLevelCountTest, CountsTheSureLevelsBelowTheRecord) {
    struct Case {
        int swordLevel;
        int record;
        int hammerLevel;
        int hammerTransLevel;
        int sure;
    };
    const Case cases[] = {
        {0, 11, 30, 0, 11}, {0, 20, 30, 0, 13}, {5, 20, 30, 0, 8}, {13, 20, 30, 0, 0},
        {0, 0, 30, 0, 0},   {3, 2, 30, 0, 0},   {0, 20, 0, 0, 0},  {0, 2147483647, 0, 2147483647, 154},
    };
    for (const Case& c : cases) {
        PlayerDataClass data = rules_test::RepairedRecord();
        data.swordLevel = c.swordLevel;
        data.preservedHighestSwordLevel = c.record;
        data.hammerLevel = c.hammerLevel;
        data.hammerTransLevel = c.hammerTransLevel;
        EXPECT_EQ(Rules::SureLevelCount(data), c.sure) << c.swordLevel << " to " << c.record;
    }
}

}  // namespace
