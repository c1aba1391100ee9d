#include <gtest/gtest.h>

#include <limits>

#include "core/player_data_class.h"
#include "progression/hammer/hammer_trans_tab.h"
#include "rules/forging_rules.h"

namespace {

// 1.05 is the float 1.0499999523, raised in double precision and rounded to float once;
// multiplying up in floats level by level would drift (level 2 would give 1.1025).
TEST(TranscendenceFactorTest, KnownLevels) {
    struct Case {
        int level;
        float factor;
    };
    const Case cases[] = {
        {0, 1.0f},          {1, 1.04999995f},    {2, 1.10249984f},
        {3, 1.15762484f},   {10, 1.62889385f},   {30, 4.32193661f},
        {100, 131.500656f}, {400, 299027904.0f}, {2000, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::TranscendenceFactor(c.level), c.factor) << c.level;
    }
}

TEST(TranscendenceFactorTest, TheTabReadsTheRecordsLevel) {
    PlayerDataClass data;
    data.hammerTransLevel = 3;
    EXPECT_EQ(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(data), 1.15762484f);
    EXPECT_EQ(HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(10), 1.62889385f);
}

}  // namespace
