/*
 * Checks the ability rules from single table lookups up to whole rerolls. A roll takes a float
 * draw to pick the rank, and the rank sets the range from which an integer draw picks the kind; a
 * reroll repeats this in place for the unlocked slots among the first six. Where the exact calls
 * matter, ScriptedDraws stands in for the random source; the table and frequency checks use
 * Engine::Random, whose shared state they seed first. Slot literals read rank, kind, lock, while
 * the lookups take kind before rank, so the two orders are easy to swap.
 */
#include "rules/ability_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "core/ability_slot.h"
#include "core/player_data_class.h"
#include "rules/forging_rules.h"
#include "rules/rule_records.h"

namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Rank and kind are fixed at a valid 1, 1, so the lock flags and the length of the list are the
// only things that differ between the cases.
std::vector<AbilitySlot> Slots(std::initializer_list<bool> locks) {
    std::vector<AbilitySlot> slots;
    for (bool locked : locks) slots.push_back(AbilitySlot{1, 1, locked});
    return slots;
}

TEST(AbilityLocksTest, OnlyTheFirstSixSlotsCount) {
    struct Case {
        const char* name;
        std::vector<AbilitySlot> slots;
        std::int32_t locked;
    };
    const Case cases[] = {
        {"none", Slots({false, false, false, false, false, false}), 0},
        {"two", Slots({true, false, false, true, false, false}), 2},
        {"all six", Slots({true, true, true, true, true, true}), 6},
        {"locked extras past the sixth", Slots({false, false, false, false, false, false, true, true}), 0},
        {"eight locked count as six", Slots({true, true, true, true, true, true, true, true}), 6},
        {"a short list", Slots({true, false, true}), 2},
        {"an empty list", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::AbilityLockedCount(c.slots), c.locked) << c.name;
}

// Price and currency are separate answers: six or more locks have no price yet still report gems,
// while a negative count has no price and reports no gems. A caller has to look at the price
// before charging anything.
TEST(AbilityRerollPriceTest, PriceAndCurrencyByLocks) {
    struct Case {
        std::int32_t locks;
        std::optional<std::int32_t> price;
        bool gems;
    };
    const Case cases[] = {
        {0, 200, false},
        {1, 400, false},
        {2, 1000, false},
        {3, 3000, false},
        {4, 10, true},
        {5, 50, true},
        {6, std::nullopt, true},
        {7, std::nullopt, true},
        {-1, std::nullopt, false},
        {kInt32Min, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::AbilityRerollPrice(c.locks), c.price) << c.locks;
        EXPECT_EQ(Rules::AbilityRerollUsesGems(c.locks), c.gems) << c.locks;
    }
}

// The draw is a float: its bounds are the floats 0.3, 3 and 45, so exactly 0.3f is rank 4.
TEST(AbilityRankTest, BoundaryDraws) {
    struct Case {
        float r;
        std::int32_t rank;
    };
    // Each bound belongs to the rarer rank: 3 is still rank 3 and 45 still rank 2, and the next
    // values listed fall to the following rank. Both ends of the draw, 0 and 100, must give a rank
    // as well.
    const Case cases[] = {
        {0.0f, 4},  {0.3f, 4},     {0.3000001f, 3}, {3.0f, 3},   {3.0001f, 2},
        {45.0f, 2}, {45.0001f, 1}, {99.9f, 1},      {100.0f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::AbilityRankForDraw(c.r), c.rank) << c.r;
}

TEST(AbilityKindsTest, RangesIncludeTheirLastKind) {
    for (std::int32_t rank : {1, 2}) {
        EXPECT_EQ(Rules::AbilityKindsForRank(rank).first, 1) << rank;
        EXPECT_EQ(Rules::AbilityKindsForRank(rank).last, 5) << rank;
    }
    for (std::int32_t rank : {3, 4}) {
        EXPECT_EQ(Rules::AbilityKindsForRank(rank).first, 1) << rank;
        EXPECT_EQ(Rules::AbilityKindsForRank(rank).last, 8) << rank;
    }
}

// A stored zero and a missing cell are different results: kind 6 at rank 1 has strength 0, while
// kind 9 at rank 1 has no strength at all. The smallest int32 is tried on both arguments because
// subtracting one from it to form an index would overflow.
TEST(AbilityStrengthTest, CatalogueCellsAndNothingOutside) {
    struct Case {
        std::int32_t kind;
        std::int32_t rank;
        std::optional<float> strength;
    };
    const Case cases[] = {
        {1, 1, 5.0f},
        {1, 4, 50.0f},
        {2, 4, 100000.0f},
        {3, 1, -3.0f},
        {5, 4, -40.0f},
        {6, 1, 0.0f},
        {6, 3, 7.5f},
        {7, 4, -10.0f},
        {8, 3, 0.1f},
        {8, 4, 0.2f},
        {0, 0, std::nullopt},
        {0, 1, std::nullopt},
        {9, 1, std::nullopt},
        {1, 0, std::nullopt},
        {1, 5, std::nullopt},
        {kInt32Min, 2, std::nullopt},
        {3, kInt32Min, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::AbilityStrength(c.kind, c.rank), c.strength) << c.kind << "," << c.rank;
    }
}

// A rank or kind outside the tables blanks both numbers, even when the other one is valid: rank 5
// with kind 1 shows as 0, 0. The lock is carried over either way.
TEST(AbilityShownSlotTest, ADamagedSlotShowsEmptyAndKeepsItsLock) {
    const AbilitySlot rolled{3, 8, true};
    EXPECT_EQ(Rules::AbilityShownSlot(rolled), rolled);
    // The extra parentheses around the expected slot are needed: the preprocessor does not treat
    // braces as grouping, so the commas inside would split it into several macro arguments.
    EXPECT_EQ(Rules::AbilityShownSlot(AbilitySlot{5, 1, true}), (AbilitySlot{0, 0, true}));
    EXPECT_EQ(Rules::AbilityShownSlot(AbilitySlot{2, 9, false}), (AbilitySlot{0, 0, false}));
    EXPECT_EQ(Rules::AbilityShownSlot(AbilitySlot{-1, 3, false}), (AbilitySlot{0, 0, false}));
}

TEST(AbilityTextTest, ShortestNumberNeverInExponentForm) {
    struct Case {
        float value;
        const char* text;
    };
    // 100000 is the telling case: std::to_chars in its shortest form would write 1e+05, because
    // that is one character less. 0.1 must not show the float's further digits either.
    const Case cases[] = {{5.0f, "5"}, {7.5f, "7.5"},         {-20.0f, "-20"},     {0.1f, "0.1"}, {0.2f, "0.2"},
                          {0.0f, "0"}, {100000.0f, "100000"}, {10000.0f, "10000"}, {-3.0f, "-3"}};
    for (const Case& c : cases) EXPECT_EQ(Rules::AbilityNumberText(c.value), c.text) << c.value;
}

// The text carries its own leading space, so it can follow a label directly. A plus is added for
// zero and above, negative values bring their own minus, and kind 2 is a plain amount without a
// percent sign. A cell outside the tables gives an empty string, not a zero.
TEST(AbilityTextTest, ValueTexts) {
    struct Case {
        std::int32_t kind;
        std::int32_t rank;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, " +5%"}, {1, 4, " +50%"},  {2, 1, " +1000"}, {2, 4, " +100000"}, {3, 4, " -20%"},  {4, 2, " +12%"},
        {5, 1, " -5%"}, {6, 3, " +7.5%"}, {6, 1, " +0%"},   {7, 3, " -5%"},     {8, 3, " +0.1%"}, {8, 4, " +0.2%"},
        {0, 0, ""},     {9, 3, ""},       {1, 0, ""},       {1, 7, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::AbilityValueText(c.kind, c.rank), c.text) << c.kind << "," << c.rank;
}

// A scripted source: hands out the given draws in order and writes down every call.
struct ScriptedDraws {
    // With the default empty lists the first draw of either type throws, which makes a default
    // source a check that nothing is drawn.
    explicit ScriptedDraws(std::vector<float> realDraws = {}, std::vector<std::int32_t> intDraws = {})
        : reals(std::move(realDraws)), ints(std::move(intDraws)) {}
    ScriptedDraws(const ScriptedDraws&) = delete;  // the draws point back at it
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    std::vector<float> reals;
    std::vector<std::int32_t> ints;
    std::vector<std::string> calls;
    std::size_t nextReal = 0;
    std::size_t nextInt = 0;

    // The callback holds a pointer to this object, so it must not outlive it. The call is logged
    // before the value is fetched, and at() throws when the script has run out, so an unexpected
    // extra draw fails the test instead of reading past the end.
    Rules::AbilityRealDraw Real() {
        return [this](float a, float b) {
            calls.push_back("real " + Rules::AbilityNumberText(a) + ".." + Rules::AbilityNumberText(b));
            return reals.at(nextReal++);
        };
    }
    // Integers have a cursor of their own but share the call log with the reals, which is what
    // makes the order between rank and kind draws visible.
    Rules::AbilityIntDraw Int() {
        return [this](std::int32_t a, std::int32_t b) {
            calls.push_back("int " + std::to_string(a) + ".." + std::to_string(b));
            return ints.at(nextInt++);
        };
    }
};

// The kind draw asks for one past the last kind, since an integer draw leaves its upper
// end out: 1..6 gives kinds 1 to 5, 1..9 kinds 1 to 8.
TEST(AbilityRollTest, RankDrawThenKindDrawOverTheRanksRange) {
    // Each roll below asks for new callbacks, yet the script continues where it stopped because
    // the cursors live in this object. 50 gives rank 1, 10 rank 2, 2 rank 3 and 0.1 rank 4.
    ScriptedDraws draws{{50.0f, 10.0f, 2.0f, 0.1f}, {5, 5, 8, 8}};
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()), (AbilitySlot{1, 5, false}));
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()), (AbilitySlot{2, 5, false}));
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()), (AbilitySlot{3, 8, false}));
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()), (AbilitySlot{4, 8, false}));
    const std::vector<std::string> expected = {"real 0..100", "int 1..6", "real 0..100", "int 1..6",
                                               "real 0..100", "int 1..9", "real 0..100", "int 1..9"};
    EXPECT_EQ(draws.calls, expected);
}

TEST(AbilityRollTest, AKindOutsideTheRangeIsClamped) {
    // 80 is rank 1 with kinds 1 to 5, so 6 is pulled down to 5 and -4 up to 1. 1 is rank 3 with
    // kinds 1 to 8, so 12 becomes 8.
    ScriptedDraws draws{{80.0f, 80.0f, 1.0f}, {6, -4, 12}};
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()).kind, 5);
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()).kind, 1);
    EXPECT_EQ(Rules::RollAbilitySlot(draws.Real(), draws.Int()).kind, 8);
}

TEST(AbilityRerollTest, UnlockedSlotsInIndexOrderEachRankThenKind) {
    std::vector<AbilitySlot> slots = {{1, 1, false}, {4, 2, true}, {1, 3, false},
                                      {2, 4, false}, {3, 7, true}, {1, 5, false}};
    // Slots 0, 2, 3 and 5 are free. They take 60 and 2 for rank 1 kind 2, 2.5 and 8 for rank 3
    // kind 8, 0.2 and 6 for rank 4 kind 6, then 30 and 1 for rank 2 kind 1. The locked slots 1 and
    // 4 use up no draw.
    ScriptedDraws draws{{60.0f, 2.5f, 0.2f, 30.0f}, {2, 8, 6, 1}};
    const std::vector<std::int32_t> rolled = Rules::RerollAbilities(slots, draws.Real(), draws.Int());

    EXPECT_EQ(rolled, (std::vector<std::int32_t>{0, 2, 3, 5}));
    const std::vector<AbilitySlot> expected = {{1, 2, false}, {4, 2, true}, {3, 8, false},
                                               {4, 6, false}, {3, 7, true}, {2, 1, false}};
    EXPECT_EQ(slots, expected);
    const std::vector<std::string> calls = {"real 0..100", "int 1..6", "real 0..100", "int 1..9",
                                            "real 0..100", "int 1..9", "real 0..100", "int 1..6"};
    EXPECT_EQ(draws.calls, calls);
}

TEST(AbilityRerollTest, TheFirstRerollFillsSixEmptySlots) {
    std::vector<AbilitySlot> slots(6);
    Engine::Random::InitState(7);
    // The argument types choose the overload of Range: floats for the rank draw, int32 values for
    // the kind draw.
    const auto real = [](float a, float b) { return Engine::Random::Range(a, b); };
    const auto integer = [](std::int32_t a, std::int32_t b) { return Engine::Random::Range(a, b); };
    EXPECT_EQ(Rules::RerollAbilities(slots, real, integer).size(), 6u);
    for (const AbilitySlot& slot : slots) {
        EXPECT_TRUE(Rules::AbilityInTables(slot.kind, slot.rank)) << slot.rank << "," << slot.kind;
        EXPECT_FALSE(slot.locked);
    }
}

TEST(AbilityRerollTest, AShortListIsFilledToSixAndExtrasStayPut) {
    ScriptedDraws draws{std::vector<float>(6, 50.0f), std::vector<std::int32_t>(6, 3)};
    std::vector<AbilitySlot> shortList = {{2, 2, true}};
    // The one existing slot is locked and keeps its values, so the returned indexes begin at 1.
    // Slots 1 to 5 are created by the reroll and get rank 1, kind 3 from the repeated draws.
    EXPECT_EQ(Rules::RerollAbilities(shortList, draws.Real(), draws.Int()), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(shortList.size(), 6u);
    EXPECT_EQ(shortList[0], (AbilitySlot{2, 2, true}));
    EXPECT_EQ(shortList[5], (AbilitySlot{1, 3, false}));

    std::vector<AbilitySlot> longList(8, AbilitySlot{4, 8, true});
    for (std::size_t i = 0; i < 6; ++i) longList[i] = AbilitySlot{};
    // The eighth slot is unlocked on purpose: it must be spared for its position past the sixth,
    // not for a lock.
    longList[7].locked = false;
    ScriptedDraws more{std::vector<float>(6, 50.0f), std::vector<std::int32_t>(6, 3)};
    EXPECT_EQ(Rules::RerollAbilities(longList, more.Real(), more.Int()).size(), 6u);
    EXPECT_EQ(longList[6], (AbilitySlot{4, 8, true}));
    EXPECT_EQ(longList[7], (AbilitySlot{4, 8, false}));
}

TEST(AbilityRerollTest, SixLocksRollNothing) {
    std::vector<AbilitySlot> slots(6, AbilitySlot{3, 1, true});
    ScriptedDraws draws;
    EXPECT_TRUE(Rules::RerollAbilities(slots, draws.Real(), draws.Int()).empty());
    EXPECT_TRUE(draws.calls.empty());
    EXPECT_EQ(slots, std::vector<AbilitySlot>(6, AbilitySlot{3, 1, true}));
}

// 100,000 rerolls of six slots with the game's source: ranks at 0.3 / 2.7 / 42 / 55 %,
// kinds 1 to 5 at each rank, kinds 6 to 8 only at ranks 3 and 4 (each 0.03 / 8). Every
// count within five standard deviations of its expectation.
TEST(AbilityRerollTest, RankAndKindFrequenciesOverASeededRun) {
    // The fixed seed makes the counts the same on each run, so the statistical limits cannot fail
    // by chance from one run to the next.
    Engine::Random::InitState(20261225);
    const auto real = [](float a, float b) { return Engine::Random::Range(a, b); };
    const auto integer = [](std::int32_t a, std::int32_t b) { return Engine::Random::Range(a, b); };
    constexpr int kRerolls = 100000;
    // One row and one column more than needed let rank and kind serve as indexes directly; row 0
    // and column 0 stay at zero.
    std::array<std::array<int, 9>, 5> counts{};  // [rank][kind]
    std::vector<AbilitySlot> slots(6);
    for (int n = 0; n < kRerolls; ++n) {
        Rules::RerollAbilities(slots, real, integer);
        for (const AbilitySlot& slot : slots) {
            // This has to stop the test, not just report: the next line uses both values as array
            // indexes, and one outside the tables could write out of bounds.
            ASSERT_TRUE(Rules::AbilityInTables(slot.kind, slot.rank));
            ++counts[static_cast<std::size_t>(slot.rank)][static_cast<std::size_t>(slot.kind)];
        }
    }
    const double total = 6.0 * kRerolls;
    // The standard deviation is that of a binomial count. For rank 1, 600,000 rolls at 0.55 expect
    // 330,000 with a deviation of about 385, so the count may be off by about 1,927.
    auto within = [total](int count, double p) {
        const double expected = total * p;
        return std::abs(count - expected) <= 5.0 * std::sqrt(total * p * (1.0 - p));
    };
    const double rankOdds[] = {0.0, 0.55, 0.42, 0.027, 0.003};
    for (std::size_t rank = 1; rank <= 4; ++rank) {
        int ofRank = 0;
        for (int c : counts[rank]) ofRank += c;
        EXPECT_TRUE(within(ofRank, rankOdds[rank])) << "rank " << rank << ": " << ofRank;
        const std::size_t kinds = rank >= 3 ? 8 : 5;
        for (std::size_t kind = 1; kind <= 8; ++kind) {
            const int c = counts[rank][kind];
            if (kind > kinds) {
                EXPECT_EQ(c, 0) << "rank " << rank << " kind " << kind;
            } else {
                // A rank's odds are split evenly over its kinds. At rank 4 that is 0.003 / 8, or
                // 225 expected rolls, with about 75 allowed either way.
                EXPECT_TRUE(within(c, rankOdds[rank] / static_cast<double>(kinds)))
                    << "rank " << rank << " kind " << kind << ": " << c;
            }
        }
    }
    // Summing kind 8 over the ranks gives about 2,250 expected rolls. A kind draw that lost its
    // last value would leave this at zero.
    int kind8 = 0;
    for (const auto& ofRank : counts) kind8 += ofRank[8];
    EXPECT_GT(kind8, 0);
    EXPECT_TRUE(within(kind8, 0.03 / 8.0)) << kind8;
}

// The totals are products: +5 % then +15 % is 1.05 * 1.15 = 1.2075, not 1.2; the forging
// chance reads them (level 1: 85.4 % becomes floor(0.855 * 1.2075 * 1000) / 10 = 103.2 %).
TEST(AbilityEffectsTest, TwoForgingChanceSlotsCompound) {
    PlayerDataClass data = rules_test::RepairedRecord();
    // The second slot is locked to show that a lock does not take a slot out of the totals.
    rules_test::SetAbilities(data, {{1, 1, false}, {2, 1, true}});
    EXPECT_FLOAT_EQ(data.abilityEffects[0], 1.2075f);
    EXPECT_FLOAT_EQ(Rules::UpgradeMinPercent(data, 1), 103.2f);
}

}  // namespace
