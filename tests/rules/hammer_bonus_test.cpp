/*
 * Checks the success rate bonus that a hammer level gives, as exact values at the band edges and
 * as the rise between neighbouring levels, and that the form taking a record reads its
 * hammerLevel.
 */
#include <gtest/gtest.h>

#include "core/player_data_class.h"
#include "progression/hammer/upgrade_hammer_tab.h"
#include "rules/forging_rules.h"

namespace {

TEST(HammerBonusTest, KnownLevels) {
    struct BonusCase {
        int hammerLevel;
        float bonus;
    };
    // Bands are 30 levels wide: level 59 is 4.0 + 29 * 0.2 = 9.8, and level 60 adds one more 0.2
    // to reach 10.0.
    const BonusCase cases[] = {{0, 1.0f}, {1, 1.1f}, {29, 3.9f}, {30, 4.0f}, {59, 9.8f}, {60, 10.0f}, {269, 135.1f}};
    for (const BonusCase& c : cases) {
        EXPECT_EQ(Rules::HammerSuccessRateBonus(c.hammerLevel), c.bonus) << c.hammerLevel;
    }
}

TEST(HammerBonusTest, EachBandRisesByATenthPerLevelTimesItsNumberAndJoinsTheNext) {
    for (int t = 0; t < 9; ++t) {
        const float step = static_cast<float>(t + 1) * 0.1f;
        for (int r = 1; r < 30; ++r) {
            const int level = 30 * t + r;
            const float rise = Rules::HammerSuccessRateBonus(level) - Rules::HammerSuccessRateBonus(level - 1);
            // Near 135 neighbouring floats lie about 1.5e-5 apart, so a difference of two bonuses
            // needs this tolerance.
            EXPECT_NEAR(rise, step, 2e-5f) << level;
        }
        if (t > 0) {
            // Continuous across bands: the first level of a band is one more step above the last of the band before.
            const float join = Rules::HammerSuccessRateBonus(30 * t) - Rules::HammerSuccessRateBonus(30 * t - 1);
            EXPECT_NEAR(join, static_cast<float>(t) * 0.1f, 2e-5f) << 30 * t;
        }
    }
}

TEST(HammerBonusTest, TheRecordFormReadsHammerLevel) {
    PlayerDataClass data;
    data.hammerLevel = 59;
    EXPECT_EQ(UpgradeHammerTab::GetHammerSuccessRateBonus(data), 9.8f);
}

}  // namespace
