/*
 * Checks how owned costumes and items set the maximum durability, what happens to the current
 * points when that maximum changes, and how the heart row shows both. A purchase and a load both
 * recompute the maximum, but only the purchase also raises the points.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/player_data_class.h"
#include "forge_scene_fixture.h"
#include "forging/durability/sword_durability_manager.h"

using namespace forge_scene_test;

TEST_F(ForgeScene, HeartRowIsCentredAndShowsLostPointsEmpty) {
    struct Case {
        std::initializer_list<int> costumes;
        std::initializer_list<std::string_view> items;
        int durability;
        // One x per heart, so the size is also the expected maximum. Two hearts start at -2 / 2 =
        // -1 step, three at -3 / 2 = -1 step as well, so only odd rows are truly centred.
        std::vector<float> positions;
    };
    // The scene's spacing is 0.31, so the hearts stand 0.56 apart; (-M) / 2 rounds toward zero.
    for (const Case& c : {Case{{}, {}, 1, {0.0f}}, Case{{2}, {}, 1, {-0.56f, 0.0f}},
                          Case{{2}, {"IronOre"}, 2, {-0.56f, 0.0f, 0.56f}}}) {
        // Own adds to what earlier cases gave, so the cases must go from the fewest bonuses to the
        // most.
        Own(c.costumes, c.items);
        SetWeapon(3, c.durability);
        ASSERT_EQ(HeartRow()->childCount(), static_cast<int>(c.positions.size()));
        for (int i = 0; i < HeartRow()->childCount(); ++i) {
            Engine::Transform* heart = HeartRow()->GetChild(i);
            EXPECT_FLOAT_EQ(heart->localPosition().x, c.positions[static_cast<std::size_t>(i)]);
            ASSERT_GE(heart->childCount(), 2);
            for (int half = 0; half < 2; ++half) {
                EXPECT_EQ(heart->GetChild(half)->gameObject()->activeSelf(), i < c.durability) << "heart " << i;
            }
        }
    }
}

TEST_F(ForgeScene, BuyingADurabilityBonusAddsItsGrowth) {
    Own({2});
    SetWeapon(4, 1);
    ASSERT_EQ(data.swordMaxDurability, 2);
    Own({}, {"IronOre"});
    // The maximum grows from 2 to 3 and that difference of 1 is added to the single point left,
    // giving 2 rather than a full refill.
    SwordDurabilityManager::instance->UpdateSwordMaxDurabilityAndAddDurability();
    EXPECT_EQ(data.swordMaxDurability, 3);
    EXPECT_EQ(data.swordDurability, 2);
    ASSERT_EQ(HeartRow()->childCount(), 3);
    EXPECT_TRUE(HeartRow()->GetChild(1)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(HeartRow()->GetChild(2)->GetChild(0)->gameObject()->activeSelf());
}

// Loading recomputes the maximum from the owned bonuses but leaves the points as saved.
TEST_F(ForgeScene, LoadKeepsTheSavedDurabilityUnderTheRecomputedMaximum) {
    Own({2});
    data.swordMaxDurability = 1;  // stale
    data.swordDurability = 1;
    SaveManager::Save();
    SaveManager::Load();
    EXPECT_EQ(data.swordMaxDurability, 2);
    // The maximum rose from 1 to 2 here, yet the new point stays empty, so reloading cannot be
    // used to repair a weapon.
    EXPECT_EQ(data.swordDurability, 1);
    ASSERT_EQ(HeartRow()->childCount(), 2);
    EXPECT_TRUE(HeartRow()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(HeartRow()->GetChild(1)->GetChild(0)->gameObject()->activeSelf());
}
