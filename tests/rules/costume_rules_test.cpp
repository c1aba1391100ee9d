// Buying and wearing costumes: the check, the payment and what an entry shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/player_data_class.h"
#include "rule_records.h"
#include "rules/costume_rules.h"

using Rules::CostumePurchaseCheck;
using Rules::CostumeStatus;
using rules_test::OwnCostumes;
using rules_test::RepairedRecord;

// Inside the range 0 to 10 each costume has a fixed price; outside it there is no value at all.
TEST(CostumeRulesTest, PricesInGemsByCostume) {
    const std::vector<std::int32_t> expected = {0, 100, 500, 750, 750, 1200, 1200, 1400, 1400, 1800, 1800};
    // This check is fatal because the loop runs to CostumeCount() while indexing an eleven-entry
    // list; a larger count would read past its end.
    ASSERT_EQ(Rules::CostumeCount(), 11);
    for (std::int32_t k = 0; k < Rules::CostumeCount(); ++k) {
        EXPECT_EQ(Rules::CostumePrice(k), expected[static_cast<std::size_t>(k)]) << "costume " << k;
    }
    // Costume 0 really costs 0, so an index outside the table has to give an empty optional to
    // stay distinct from a free costume.
    EXPECT_EQ(Rules::CostumePrice(-1), std::nullopt);
    EXPECT_EQ(Rules::CostumePrice(11), std::nullopt);
}

TEST(CostumeRulesTest, PurchaseChecksAndPays) {
    struct Case {
        const char* what;
        std::int32_t costume;
        std::int32_t gems;
        CostumePurchaseCheck check;
        std::int32_t gemsAfter;
        bool ownedAfter;
    };
    const Case cases[] = {
        {"enough", 1, 150, CostumePurchaseCheck::Allowed, 50, true},
        {"exactly the price", 2, 500, CostumePurchaseCheck::Allowed, 0, true},
        {"one short", 2, 499, CostumePurchaseCheck::NotEnoughGems, 499, false},
        {"none", 9, 0, CostumePurchaseCheck::NotEnoughGems, 0, false},
        {"the last one", 10, 5000, CostumePurchaseCheck::Allowed, 3200, true},
        {"owned from the start", 0, 100, CostumePurchaseCheck::AlreadyOwned, 100, true},
        {"bought before", 5, 9999, CostumePurchaseCheck::AlreadyOwned, 9999, true},
        {"below the table", -1, 9999, CostumePurchaseCheck::NoSuchCostume, 9999, false},
        {"past the table", 11, 9999, CostumePurchaseCheck::NoSuchCostume, 9999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerDataClass data = RepairedRecord();
        // Costume 5 joins costume 0, which the repaired record already owns, so both AlreadyOwned
        // rows start from a set flag.
        OwnCostumes(data, {5});
        data.gem = c.gems;
        // The check runs first on the record that the purchase then uses, so a check that took
        // gems or set a flag would upset the answer or the balance below.
        EXPECT_EQ(Rules::CheckCostumePurchase(data, c.costume), c.check);
        EXPECT_EQ(Rules::BuyCostume(data, c.costume), c.check);
        EXPECT_EQ(data.gem, c.gemsAfter);
        // at() throws on an index outside the list, so the two NoSuchCostume rows skip this step
        // and their ownedAfter is not read.
        if (c.costume >= 0 && c.costume < 11) {
            EXPECT_EQ(data.costumeUnlocked.at(static_cast<std::size_t>(c.costume)), c.ownedAfter);
        }
        EXPECT_EQ(data.playerCostumeIndex, 0);  // buying never puts a costume on
    }
}

// The first purchase leaves 250 - 100 = 150 gems, enough to pay again, so the second refusal comes
// from ownership and not from the balance.
TEST(CostumeRulesTest, BuyingTwiceChargesOnce) {
    PlayerDataClass data = RepairedRecord();
    data.gem = 250;
    EXPECT_EQ(Rules::BuyCostume(data, 1), CostumePurchaseCheck::Allowed);
    EXPECT_EQ(Rules::BuyCostume(data, 1), CostumePurchaseCheck::AlreadyOwned);
    EXPECT_EQ(data.gem, 150);
}

TEST(CostumeRulesTest, AShortListStillKeepsTheNewCostume) {
    PlayerDataClass data;  // not yet repaired: no flags at all
    data.gem = 800;
    EXPECT_EQ(Rules::BuyCostume(data, 3), CostumePurchaseCheck::Allowed);
    // Buying costume 3 on an empty list grows it just far enough to hold index 3, hence four
    // flags.
    ASSERT_EQ(data.costumeUnlocked.size(), 4u);
    EXPECT_TRUE(data.costumeUnlocked[3]);
    EXPECT_EQ(data.gem, 50);
}

TEST(CostumeRulesTest, StatusOfEachEntry) {
    PlayerDataClass data = RepairedRecord();
    OwnCostumes(data, {4, 7});
    // Costume 7 is now both owned and worn, and Worn wins; costume 0 drops back to Owned.
    data.playerCostumeIndex = 7;
    const CostumeStatus expected[] = {CostumeStatus::Owned,    CostumeStatus::NotOwned, CostumeStatus::NotOwned,
                                      CostumeStatus::NotOwned, CostumeStatus::Owned,    CostumeStatus::NotOwned,
                                      CostumeStatus::NotOwned, CostumeStatus::Worn,     CostumeStatus::NotOwned,
                                      CostumeStatus::NotOwned, CostumeStatus::NotOwned};
    for (std::int32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(Rules::GetCostumeStatus(data, k), expected[k]) << "costume " << k;
    }
    EXPECT_EQ(Rules::GetCostumeStatus(data, 11), CostumeStatus::NotOwned);
    EXPECT_EQ(Rules::GetCostumeStatus(data, -1), CostumeStatus::NotOwned);

    PlayerDataClass fresh = RepairedRecord();
    EXPECT_EQ(Rules::GetCostumeStatus(fresh, 0), CostumeStatus::Worn);

    // A worn index on a costume not owned (an edited save) is not shown as worn.
    fresh.playerCostumeIndex = 3;
    EXPECT_EQ(Rules::GetCostumeStatus(fresh, 3), CostumeStatus::NotOwned);
}
