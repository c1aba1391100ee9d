/*
 * Pins what the next hammer upgrade costs and where hammer levels end. The cost is 100 *
 * 1.5^level, reduced by a factor of 0.93 for each level of the sword record, and then floored.
 * Spell books and the cost ability multiply that whole number afterwards, with no second floor, so
 * the expected costs have fractions and are compared exactly.
 */
#include "rules/hammer_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "rule_records.h"

namespace {

using rules_test::OwnItems;
using rules_test::RepairedRecord;
using rules_test::SetAbilities;

TEST(HammerUpgradeCostTest, KnownCosts) {
    const std::vector<std::string_view> allBooks = {"GreenSpellBook", "RedSpellBook", "BlueSpellBook", "WhiteSpellBook",
                                                    "BlackSpellBook"};
    struct CostCase {
        const char* what;
        int hammerLevel;
        int highestSwordLevel;
        std::vector<std::string_view> items;
        double cost;
    };
    // At level 10 the floored 5766 times 0.95 gives about 5477.7 for the green book. The five
    // books multiply, so at level 0 they leave 100 * 0.95 * 0.9 * 0.85 * 0.8 * 0.65 = 37.791.
    const CostCase cases[] = {
        {"nothing owned", 0, 0, {}, 100.0},
        {"half again per level", 1, 0, {}, 150.0},
        {"floored before the discounts", 3, 0, {}, 337.0},
        {"level 10", 10, 0, {}, 5766.0},
        {"green spell book", 10, 0, {"GreenSpellBook"}, 5477.699931263924},
        {"red spell book", 10, 0, {"RedSpellBook"}, 5189.399862527847},
        {"blue spell book", 10, 0, {"BlueSpellBook"}, 4901.100137472153},
        {"white spell book", 10, 0, {"WhiteSpellBook"}, 4612.800068736076},
        {"black spell book", 10, 0, {"BlackSpellBook"}, 3747.8998625278473},
        {"all five at 0", 0, 0, allBooks, 37.79099876163896},
        {"all five at 10", 10, 0, allBooks, 2179.0289885961024},
        // The widened 0.93: an exact 0.93 would floor to 110553.
        {"the discount's constant is a float's", 18, 4, {}, 110554.0},
        {"one weapon level below the cap", 40, 153, {}, 16654.0},
        {"weapon levels capped at 154", 40, 154, {}, 15489.0},
        {"a record above 154", 40, 155, {}, 15489.0},
        {"a record far above 154", 40, 1000, {}, 15489.0},
        {"the whole discount floors level 0 to nothing", 0, 154, {}, 0.0},
        {"other items do not count", 10, 0, {"BrownSpellBook", "CopperIngot"}, 5766.0},
    };
    for (const CostCase& c : cases) {
        PlayerDataClass data = RepairedRecord();
        data.hammerLevel = c.hammerLevel;
        data.highestSwordLevel = c.highestSwordLevel;
        for (std::string_view item : c.items) OwnItems(data, {item});
        EXPECT_EQ(Rules::HammerUpgradeCost(data, c.hammerLevel), c.cost) << c.what;
        // The form without a level must take it from the record, so both calls have to agree in
        // each row.
        EXPECT_EQ(Rules::HammerUpgradeCost(data), c.cost) << c.what << " (record's level)";
    }
}

TEST(HammerUpgradeCostTest, TheCostAbilityMultipliesAFloatFactorInDouble) {
    PlayerDataClass data = RepairedRecord();
    SetAbilities(data, {{4, 3, false}});  // hammer cost -20 %
    // The second number of an ability entry, less one, is the index of its effect: 3 lands in
    // abilityEffects[2].
    ASSERT_EQ(data.abilityEffects[2], 0.8f);
    EXPECT_EQ(Rules::HammerUpgradeCost(data, 10), 4612.800068736076);
    // This call replaces the earlier ability: 5766 * 0.97 is about 5593.02, while a compounded -20
    // % would give far less.
    SetAbilities(data, {{1, 3, false}});  // -3 %
    EXPECT_EQ(Rules::HammerUpgradeCost(data, 10), 5593.020164966583);
}

TEST(HammerUpgradeCostTest, TheLastLevelsStayFinite) {
    PlayerDataClass data = RepairedRecord();
    // This cost is beyond the largest float, about 3.4e38, so the power has to be computed in
    // double.
    EXPECT_EQ(Rules::HammerUpgradeCost(data, 269), 2.3364080073052372e+49);
}

TEST(HammerLevelsTest, TheLastLevelIs269AndTheLastHammerShownToo) {
    struct LevelCase {
        int hammerLevel;
        bool max;
        bool shown;
    };
    // The two limits differ by one: 269 is already the maximum yet still has a hammer to show,
    // while 270 has none.
    const LevelCase cases[] = {{0, false, true}, {268, false, true}, {269, true, true}, {270, true, false}};
    for (const LevelCase& c : cases) {
        EXPECT_EQ(Rules::IsMaxHammerLevel(c.hammerLevel), c.max) << c.hammerLevel;
        EXPECT_EQ(Rules::HasHammerLevel(c.hammerLevel), c.shown) << c.hammerLevel;
    }
}

}  // namespace
