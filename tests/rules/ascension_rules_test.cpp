// The fragment requirement, the payout and the record an ascension leaves.
#include "rules/ascension_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>

#include "core/player_data_class.h"
#include "rule_records.h"

namespace {

using rules_test::OwnCostumes;
using rules_test::OwnItems;
using rules_test::RepairedRecord;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

TEST(AscensionRequirementTest, NeutralRecordsRiseByAHundredThenByThirtyPerCent) {
    const std::int32_t expected[] = {100, 200, 300, 400, 520, 675, 878, 1142, 1485};
    PlayerDataClass data = RepairedRecord();
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(std::size(expected)); ++n) {
        data.ascensionCount = n;
        EXPECT_EQ(Rules::FragmentCountForAscension(data), expected[n]) << "ascensionCount " << n;
    }
}

TEST(AscensionRequirementTest, AbilityAndCostumeRoundHalfToEvenOneAfterTheOther) {
    struct Case {
        const char* name;
        std::int32_t ascensionCount;
        float ability;  // abilityEffects[6]
        bool costume7;
        std::int32_t required;
    };
    const Case cases[] = {
        {"ability only", 0, 0.9f, false, 90},
        {"costume only", 0, 1.0f, true, 85},
        // 90 * 0.85 = 76.5: the tie goes to the even 76, not to 77.
        {"both, a tie", 0, 0.9f, true, 76},
        {"both, second ascension", 1, 0.9f, true, 153},
        // 0.9 * 675 = 607.5 is a tie too: 608 is the even neighbour.
        {"ability on 675", 5, 0.9f, false, 608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataClass data = RepairedRecord();
        data.ascensionCount = c.ascensionCount;
        data.abilityEffects.at(6) = c.ability;
        if (c.costume7) OwnCostumes(data, {7});
        EXPECT_EQ(Rules::FragmentCountForAscension(data), c.required);
    }
}

TEST(AscensionRequirementTest, ARecordWithoutAbilityTotalsReadsTheNeutralFactor) {
    PlayerDataClass data;  // as a save from before abilities reads: no totals, no costume flags
    data.ascensionCount = 4;
    EXPECT_EQ(Rules::FragmentCountForAscension(data), 520);
    data.ascensionCount = -3;
    EXPECT_EQ(Rules::FragmentCountForAscension(data), 100);
}

// 1.3^59 * 400 is about 2.11e9 and fits; one ascension later the power passes the int32
// range, and far later the float itself is infinite. None of them may wrap to a negative
// requirement that every player meets.
TEST(AscensionRequirementTest, SaturatesAtTheInt32Limit) {
    PlayerDataClass data = RepairedRecord();
    data.ascensionCount = 62;
    const std::int32_t last = Rules::FragmentCountForAscension(data);
    EXPECT_GT(last, 2'000'000'000);
    EXPECT_LT(last, kInt32Max);
    for (std::int32_t n : {63, 100, 400, kInt32Max}) {
        data.ascensionCount = n;
        EXPECT_EQ(Rules::FragmentCountForAscension(data), kInt32Max) << "ascensionCount " << n;
    }
    // Costume 7 lowers the saturated requirement; it stays positive.
    OwnCostumes(data, {7});
    data.ascensionCount = 400;
    EXPECT_GT(Rules::FragmentCountForAscension(data), 1'800'000'000);
}

TEST(AscensionPayoutTest, EveryFragmentHeldBecomesAltagra) {
    PlayerDataClass data = RepairedRecord();
    data.weaponFragment = 1234;  // far above the requirement of 100
    EXPECT_EQ(Rules::AscensionAltagraPayout(data), 1234);
    data.weaponFragment = -5;
    EXPECT_EQ(Rules::AscensionAltagraPayout(data), 0);
}

TEST(AscensionPayoutTest, StartingMoneyAddsTheAbility) {
    PlayerDataClass data = RepairedRecord();
    EXPECT_EQ(Rules::AscensionStartingMoney(data), 100.0);
    data.abilityEffects.at(1) = 100000.0f;
    EXPECT_EQ(Rules::AscensionStartingMoney(data), 100100.0);
}

// A record deep into a run: every field that survives has a value of its own, so a reset
// that touched one would show in the comparison of the whole record.
PlayerDataClass ARunInProgress() {
    PlayerDataClass data = RepairedRecord();
    data.money = 987654321.5;
    data.gem = 420;
    data.altagra = 77;
    data.swordLevel = 41;
    data.hammerLevel = 133;
    data.weaponFragment = 1234;
    data.swordDurability = 1;
    data.swordMaxDurability = 3;
    data.hammerCostumeIndex = 9;
    data.playerCostumeIndex = 4;
    data.highestSwordLevel = 45;
    data.preservedHighestSwordLevel = 60;
    data.preservedHighestHammerLevel = 150;
    data.isReviewed = true;
    data.skipDirection = true;
    data.skipHammerDirection = true;
    data.canWatchRewardAndRevive = false;
    data.watchGoldAdCount = 3;
    data.watchRestoreAdCount = 2;
    OwnCostumes(data, {2, 4});
    OwnItems(data, {"IronOre", "CopperIngot"});
    data.ascensionCount = 2;
    data.lastAttendance = 20261224;
    data.tutorialIndex = 2;
    data.questIndex = 9;
    data.muteSFX = true;
    data.abilityList.at(0) = AbilitySlot{2, 2};
    data.UpdateAbilityEffect();
    data.AddConstellationPoint("Lamb", 3);
    data.constellationBought.Add("Lamb1");
    data.hammerTransLevel = 12;
    return data;
}

TEST(AscendedRecordTest, ResetsTheRunAndKeepsEverythingElse) {
    const PlayerDataClass before = ARunInProgress();
    PlayerDataClass expected = before;
    expected.money = 2100.0;  // 100 and the rank-2 starting-money ability's 2000
    expected.altagra = 77 + 1234;
    expected.weaponFragment = 0;
    expected.hammerLevel = 0;
    expected.hammerCostumeIndex = -1;
    expected.swordLevel = 0;
    expected.highestSwordLevel = 0;
    expected.ascensionCount = 3;
    // Costume 2 and the item "IronOre" each add a heart: full at three.
    expected.swordMaxDurability = 3;
    expected.swordDurability = 3;

    const PlayerDataClass after = Rules::AscendedRecord(before);
    EXPECT_EQ(after, expected);
}

TEST(AscendedRecordTest, DurabilityComesBackFullAtTheMaximumOfWhatIsOwned) {
    PlayerDataClass data = RepairedRecord();
    data.swordDurability = 1;
    data.swordMaxDurability = 3;  // stale: nothing owned gives more than one heart
    const PlayerDataClass after = Rules::AscendedRecord(data);
    EXPECT_EQ(after.swordMaxDurability, 1);
    EXPECT_EQ(after.swordDurability, 1);
}

TEST(AscendedRecordTest, AltagraAndTheCountSaturate) {
    PlayerDataClass data = RepairedRecord();
    data.altagra = kInt32Max - 5;
    data.weaponFragment = 100;
    data.ascensionCount = kInt32Max;
    const PlayerDataClass after = Rules::AscendedRecord(data);
    EXPECT_EQ(after.altagra, kInt32Max);
    EXPECT_EQ(after.ascensionCount, kInt32Max);
}

}  // namespace
