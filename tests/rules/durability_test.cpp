/*
 * Checks that maximum durability starts at 1 and gains one point each from costume 2 and IronOre,
 * while the other costumes and items tried add nothing.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "core/player_data_class.h"
#include "rule_records.h"
#include "rules/forging_rules.h"

namespace {

TEST(SwordDurabilityMaximum, CountsCostumeTwoAndIronOre) {
    struct Case {
        std::initializer_list<std::size_t> costumes;
        std::initializer_list<std::string_view> items;
        int expected;
    };
    // The two bonuses add up to 1 + 1 + 1 = 3; the last row owns every costume but 2 and stays at
    // 1.
    for (const Case& c : {Case{{}, {}, 1}, Case{{2}, {}, 2}, Case{{}, {"IronOre"}, 2}, Case{{2}, {"IronOre"}, 3},
                          Case{{1, 3, 4, 5, 6, 7, 8, 9, 10}, {"IronIngot", "RedCandy"}, 1}}) {
        PlayerDataClass data = rules_test::RepairedRecord();
        rules_test::OwnCostumes(data, c.costumes);
        rules_test::OwnItems(data, c.items);
        EXPECT_EQ(Rules::MaxDurability(data), c.expected);
    }
    // A record whose costume list was never filled owns no costume 2.
    PlayerDataClass bare;
    bare.costumeUnlocked.clear();
    EXPECT_EQ(Rules::MaxDurability(bare), 1);
}

}  // namespace
