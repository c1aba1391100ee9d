/*
 * Checks the factor that a hammer transcendence level gives: 1.05 to the power of the level, asked
 * for by number or through a player record.
 */
#include "progression/hammer_trans_tab.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/player_data_class.h"

namespace {

TEST(TranscendenceFactorTest, FivePercentCompoundedPerLevel) {
    EXPECT_EQ(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(0), 1.0f);
    EXPECT_EQ(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(1), 1.05f);
    // The power is rounded once, not multiplied up level by level: 1.05f^L in double, then to float.
    for (int level : {2, 10, 29, 30, 100}) {
        // 1.05f is widened to double as it stands, slightly under 1.05; the literal 1.05 could
        // round to another float.
        const double exact = std::pow(static_cast<double>(1.05f), level);
        EXPECT_EQ(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(level), static_cast<float>(exact)) << level;
    }
    EXPECT_NEAR(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(10), 1.628895f, 1e-5f);
}

TEST(TranscendenceFactorTest, TheRecordFormReadsHammerTransLevel) {
    PlayerDataClass data;
    data.hammerTransLevel = 3;
    EXPECT_EQ(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(data),
              HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(3));
    // Equality alone would pass if both forms were wrong; level 2 gives only 1.1025.
    EXPECT_GT(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(data), 1.157f);
}

}  // namespace
