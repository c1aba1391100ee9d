/*
 * Tests the player's record and the insertion-ordered set and map it is built on. Most tests fill
 * the fields of a fresh record directly, call one method and compare the result.
 * UpdateAbilityEffect gets the closest look: it rebuilds abilityEffects from abilityList and the
 * EnvVar tables, so its result must not depend on what the list of effects held before.
 */
#include "core/player_data_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "core/env_var.h"
#include "core/saves/save_json.h"

namespace {

TEST(EnvVarTest, CountsThatLoadingAndTheFormulasRelyOn) {
    EXPECT_EQ(EnvVar::costumePrice.size(), 11u);  // loading pads costumeUnlocked to this
    EXPECT_EQ(EnvVar::costumeEffectIndex.size(), EnvVar::costumePrice.size());
    EXPECT_EQ(EnvVar::abilityRerollPrice.size(), 7u);  // 0 to 6 locked slots
    // With all six slots locked there is nothing left to reroll.
    EXPECT_EQ(EnvVar::abilityRerollPrice[6], 0);
    // Each effect needs its own starting value.
    EXPECT_EQ(EnvVar::abilityEffects.size(), EnvVar::abilityEffectInitValue.size());
}

TEST(PlayerDataClassTest, ConstellationPointsAccumulateInInsertionOrder) {
    PlayerDataClass record;
    EXPECT_EQ(record.GetConstellationPoint("Lamb"), 0);
    record.AddConstellationPoint("Lamb", 1);
    record.AddConstellationPoint("BigBear", 0);
    record.AddConstellationPoint("Lamb", 1);
    EXPECT_EQ(record.GetConstellationPoint("Lamb"), 2);
    EXPECT_EQ(record.GetConstellationPoint("BigBear"), 0);
    EXPECT_TRUE(record.constellationPoint.Contains("BigBear"));  // a zero grant still makes an entry
    // Points are not held at zero: 2 - 5 gives -3.
    record.AddConstellationPoint("Lamb", -5);
    EXPECT_EQ(record.GetConstellationPoint("Lamb"), -3);
    const std::vector<OrderedStringIntMap::Entry> entries(record.constellationPoint.begin(),
                                                          record.constellationPoint.end());
    // Later grants change an entry where it stands, so Lamb stays ahead of BigBear.
    EXPECT_EQ(entries, (std::vector<OrderedStringIntMap::Entry>{{"Lamb", -3}, {"BigBear", 0}}));
}

TEST(PlayerDataClassTest, AscensionItemsAndCostumeCount) {
    PlayerDataClass record;
    EXPECT_FALSE(record.GetAscensionItemEnabled("CopperIngot"));
    record.altagraShopItemBought.Add("CopperIngot");
    EXPECT_TRUE(record.GetAscensionItemEnabled("CopperIngot"));
    // Names are compared with case.
    EXPECT_FALSE(record.GetAscensionItemEnabled("copperingot"));

    EXPECT_EQ(record.GetCostumeUnlockCount(), 0);
    record.costumeUnlocked = {true, false, false, false, false, false, false, false, false, false, false};
    EXPECT_EQ(record.GetCostumeUnlockCount(), 1);
    // Unlocks may have gaps; the true flags are counted, not the highest index.
    record.costumeUnlocked[4] = record.costumeUnlocked[10] = true;
    EXPECT_EQ(record.GetCostumeUnlockCount(), 3);
}

// A slot is rank, kind and locked flag. Kind k writes to expected[k - 1], so kind 8 shows up in
// the last element.
struct AbilityCase {
    const char* name;
    std::vector<AbilitySlot> slots;
    std::vector<float> expected;
};

// Kinds 2 and 8 are sums and start at 0, the others are factors and start at 1. Ranks 4 and 2 of
// kind 1 are 50 and 15 per cent: 1.5 * 1.15 = 1.725.
TEST(PlayerDataClassTest, UpdateAbilityEffectCompoundsFactorsAndAddsSums) {
    const std::vector<AbilitySlot> empty(6);
    const AbilityCase cases[] = {
        {"six empty slots give the neutral values", empty, {1, 0, 1, 1, 1, 1, 1, 0}},
        {"a factor compounds, locked or not", {{4, 1, false}, {2, 1, true}}, {1.725f, 0, 1, 1, 1, 1, 1, 0}},
        {"the order of the slots does not matter", {{2, 1, true}, {4, 1, false}}, {1.725f, 0, 1, 1, 1, 1, 1, 0}},
        {"a sum kind adds its strength", {{3, 2, false}}, {1, 10000, 1, 1, 1, 1, 1, 0}},
        {"two sum slots add up", {{4, 2, false}, {1, 2, false}}, {1, 101000, 1, 1, 1, 1, 1, 0}},
        {"percentage points of kind 8", {{4, 8, false}}, {1, 0, 1, 1, 1, 1, 1, 0.2f}},
        {"negative per cent lowers a factor", {{4, 3, false}, {4, 5, false}}, {1, 0, 0.8f, 1, 0.6f, 1, 1, 0}},
        {"a zero-strength rank leaves the factor", {{1, 6, false}, {2, 7, false}}, {1, 0, 1, 1, 1, 1, 1, 0}},
    };
    for (const AbilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataClass record;
        record.abilityList = c.slots;
        record.abilityEffects.assign(8, 123.0f);  // stale values must be replaced
        record.UpdateAbilityEffect();
        // Fatal, because the loop below indexes both lists.
        ASSERT_EQ(record.abilityEffects.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_FLOAT_EQ(record.abilityEffects[k], c.expected[k]) << k;
        // Building on the previous result instead would give 1.725 * 1.725, about 2.976.
        record.UpdateAbilityEffect();  // recomputing from scratch gives the same
        EXPECT_FLOAT_EQ(record.abilityEffects[0], c.expected[0]);
    }
}

TEST(PlayerDataClassTest, AbilityEffectsAreSinglePrecision) {
    PlayerDataClass record;
    record.abilityList = {{4, 1, false}, {2, 1, true}};
    record.abilityEffects.assign(8, 0.0f);
    record.UpdateAbilityEffect();
    // (1 + 50 * 0.01f) * ((1 + 15 * 0.01f) * 1) in floats; a double computation would
    // differ in the last bits.
    const float expected = (1.0f + 50.0f * 0.01f) * ((1.0f + 15.0f * 0.01f) * 1.0f);
    // Exact equality on purpose: EXPECT_FLOAT_EQ allows a few units in the last place and would
    // let a double computation through.
    EXPECT_EQ(record.abilityEffects[0], expected);
    EXPECT_EQ(SaveJson::FormatFloat(record.abilityEffects[0]), "1.725");
}

TEST(PlayerDataClassTest, SlotsOutsideTheTablesAreSkippedNotReadPastTheEnd) {
    // Must exist before the update for its warnings to be counted.
    Engine::LogCapture log;
    PlayerDataClass record;
    // Rank 5 and kind 9 each lie one past the tables and log one warning apiece. The last slot is
    // valid and still counts: 1 + 5 * 0.01 = 1.05.
    record.abilityList = {{5, 1, false}, {1, 9, false}, {1, 1, false}};
    record.UpdateAbilityEffect();  // abilityEffects is empty: filled rather than overrun
    ASSERT_EQ(record.abilityEffects.size(), 8u);
    EXPECT_FLOAT_EQ(record.abilityEffects[0], 1.05f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "outside the ability tables"), 2);
}

TEST(OrderedContainersTest, SetKeepsInsertionOrderThroughRemoval) {
    OrderedStringSet set;
    EXPECT_TRUE(set.Add("b"));
    EXPECT_TRUE(set.Add("a"));
    EXPECT_FALSE(set.Add("b"));
    EXPECT_TRUE(set.Add("c"));
    EXPECT_TRUE(set.Remove("a"));
    EXPECT_FALSE(set.Remove("a"));
    // A member that was removed and added again goes to the end, not back to its old place.
    EXPECT_TRUE(set.Add("a"));
    EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(set.Contains("c"));
    EXPECT_FALSE(set.Contains("d"));
}

// Past its first table and after removals from the middle, every member is still found
// and no removed one is.
TEST(OrderedContainersTest, ManyMembersAndRemovalsKeepLookupsRight) {
    OrderedStringSet set;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(set.Add("Item" + std::to_string(i)));
    // Removes 0, 3, ... 99, which is 34 members and leaves 66.
    for (int i = 0; i < 100; i += 3) ASSERT_TRUE(set.Remove("Item" + std::to_string(i)));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(set.Contains("Item" + std::to_string(i)), i % 3 != 0) << i;
    EXPECT_EQ(set.size(), 66u);
    // Item0 is gone, so the order now starts at Item1.
    EXPECT_EQ(*set.begin(), "Item1");
    EXPECT_FALSE(set.Contains(""));
    EXPECT_TRUE(set.Add(""));
    EXPECT_TRUE(set.Contains(""));
}

TEST(OrderedContainersTest, MapReplacesValuesInPlace) {
    OrderedStringIntMap map;
    map.Set("x", 1);
    map.Set("y", 2);
    // Setting a known key keeps its position, so x still comes before y.
    map.Set("x", 3);
    EXPECT_EQ(std::vector<OrderedStringIntMap::Entry>(map.begin(), map.end()),
              (std::vector<OrderedStringIntMap::Entry>{{"x", 3}, {"y", 2}}));
    EXPECT_EQ(map.Get("y"), 2);
    // An absent key is told apart from a stored 0.
    EXPECT_EQ(map.Get("z"), std::nullopt);
    EXPECT_TRUE(map.Remove("x"));
    EXPECT_EQ(map.size(), 1u);
}

}  // namespace
