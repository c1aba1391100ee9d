// The guide quests' rules: progress by kind as a test of the record, the chain's table and
// how bad lines are refused, and the shipped chain itself.
#include "rules/quest_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/env_var.h"
#include "core/player_data_class.h"
#include "rules/ascension_item_table.h"
#include "rules/rule_records.h"
#include "rules/table_text_checks.h"

namespace {

using Rules::GetQuestProgress;
using Rules::ParseQuestTable;
using Rules::QuestKind;
using Rules::QuestProgress;
using Rules::QuestTable;
using rules_test::TableMessages;

// --- Progress by kind ---------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    QuestKind kind;
    const char* value;
    // Edits a freshly repaired record, so a case states only the fields that matter to it.
    std::function<void(PlayerDataClass&)> record;
    // In order: whether the goal is met, the amount reached and the amount asked for. The amount
    // reached is not cut off at the target, as 250 of 100 shows.
    QuestProgress expected;
};

TEST(QuestProgressTest, EachKindReadsItsFieldOfTheRecord) {
    const ProgressCase cases[] = {
        {"weapon below",
         QuestKind::UpgradeWeapon,
         "10",
         [](auto& d) { d.preservedHighestSwordLevel = 9; },
         {false, 9, 10}},
        {"weapon reached",
         QuestKind::UpgradeWeapon,
         "10",
         [](auto& d) { d.preservedHighestSwordLevel = 10; },
         {true, 10, 10}},
        // The best level ever: an ascension or a break does not undo it.
        {"weapon record kept",
         QuestKind::UpgradeWeapon,
         "10",
         [](auto& d) {
             d.preservedHighestSwordLevel = 20;
             d.highestSwordLevel = 0;
             d.swordLevel = 0;
         },
         {true, 20, 10}},
        {"weapon level now is not the record",
         QuestKind::UpgradeWeapon,
         "10",
         [](auto& d) {
             d.swordLevel = 12;
             d.highestSwordLevel = 12;
         },
         {false, 0, 10}},
        {"hammer best ever",
         QuestKind::UpgradeHammer,
         "10",
         [](auto& d) {
             d.preservedHighestHammerLevel = 11;
             d.hammerLevel = 0;
         },
         {true, 11, 10}},
        {"hammer level now is not the record",
         QuestKind::UpgradeHammer,
         "10",
         [](auto& d) { d.hammerLevel = 30; },
         {false, 0, 10}},
        {"fragments held", QuestKind::EarnFragment, "100", [](auto& d) { d.weaponFragment = 99; }, {false, 99, 100}},
        {"fragments enough", QuestKind::EarnFragment, "100", [](auto& d) { d.weaponFragment = 250; }, {true, 250, 100}},
        {"ascensions", QuestKind::Ascension, "2", [](auto& d) { d.ascensionCount = 1; }, {false, 1, 2}},
        {"ascensions done", QuestKind::Ascension, "2", [](auto& d) { d.ascensionCount = 2; }, {true, 2, 2}},
        {"item not owned",
         QuestKind::AscensionItem,
         "IronOre",
         [](auto& d) { rules_test::OwnItems(d, {"Arcanite"}); },
         {false, 0, 1}},
        {"item owned",
         QuestKind::AscensionItem,
         "IronOre",
         [](auto& d) { rules_test::OwnItems(d, {"IronOre"}); },
         {true, 1, 1}},
        {"never sold", QuestKind::SellWeapon, "", [](auto&) {}, {false, 0, 1}},
        {"sold once", QuestKind::SellWeapon, "", [](auto& d) { d.isSellTry = true; }, {true, 1, 1}},
        {"may still share", QuestKind::ShareClip, "", [](auto& d) { d.canShare = true; }, {false, 0, 1}},
        {"shared today", QuestKind::ShareClip, "", [](auto& d) { d.canShare = false; }, {true, 1, 1}},
        // The value of the kinds without a number is not read.
        {"sale ignores its value", QuestKind::SellWeapon, "7", [](auto& d) { d.isSellTry = true; }, {true, 1, 1}},
        {"target 0 met at once", QuestKind::Ascension, "0", [](auto&) {}, {true, 0, 0}},
    };
    for (const ProgressCase& c : cases) {
        // A new record for each case keeps one case's edits from completing the next.
        PlayerDataClass data = rules_test::RepairedRecord();
        c.record(data);
        EXPECT_EQ(GetQuestProgress(c.kind, c.value, data), c.expected) << c.name;
    }
}

TEST(QuestProgressTest, AKindOutsideTheListOrAnUnreadableTargetStandsAtZeroOfOneForEver) {
    // The record is filled so that the kinds with a number would pass a target of 1. An unfinished
    // result can then come only from the bad kind or the bad target.
    PlayerDataClass data = rules_test::RepairedRecord();
    data.preservedHighestSwordLevel = 153;
    data.preservedHighestHammerLevel = 269;
    data.weaponFragment = std::numeric_limits<std::int32_t>::max();
    data.ascensionCount = 50;
    data.isSellTry = true;
    data.canShare = false;
    // The fallback asks for 1 and has reached 0, so it cannot look finished the way a target of 0
    // would.
    const QuestProgress never{false, 0, 1};
    // 7 is the first number past the last kind; the cast lets such a value reach the rule as if it
    // came from bad data.
    for (const std::int32_t kind : {7, 8, -1, 1000}) {
        EXPECT_EQ(GetQuestProgress(static_cast<QuestKind>(kind), "1", data), never) << "kind " << kind;
    }
    // The whole text has to be a number that fits 32 bits: blanks, a plus sign, trailing letters
    // and 2147483648, one above the maximum, all fail.
    for (const char* value : {"", "abc", "5x", " 5", "1.5", "+5", "2147483648", "0x10"}) {
        EXPECT_EQ(GetQuestProgress(QuestKind::UpgradeWeapon, value, data), never) << '"' << value << '"';
    }
    // An empty item id counts as unreadable too, and is not looked up as an item that is merely
    // not owned.
    EXPECT_EQ(GetQuestProgress(QuestKind::AscensionItem, "", data), never);
}

TEST(QuestProgressTest, KindNamesAreTheTermSuffixesAndTutorials) {
    const std::vector<std::string_view> names = {"UpgradeWeapon", "UpgradeHammer", "EarnFragment", "Ascension",
                                                 "AscensionItem", "SellWeapon",    "ShareClip"};
    // The names are indexed by kind number below, so a new kind without a name here has to stop
    // the test before the loop.
    ASSERT_EQ(static_cast<std::int32_t>(names.size()), Rules::kQuestKindCount);
    for (std::int32_t i = 0; i < Rules::kQuestKindCount; ++i) {
        const auto kind = static_cast<QuestKind>(i);
        EXPECT_EQ(Rules::QuestKindName(kind), names[static_cast<std::size_t>(i)]);
        // Name and number must convert both ways, since the quest table is written with names
        // while the code works with the enum.
        EXPECT_EQ(Rules::QuestKindFromName(names[static_cast<std::size_t>(i)]), kind);
        // The first four kinds, 0 to 3, carry a number. The shipped chain's test of rising goals
        // sizes its array by this, so the order of the kinds matters.
        EXPECT_EQ(Rules::QuestKindHasNumericTarget(kind), i <= 3) << names[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(Rules::QuestKindName(static_cast<QuestKind>(7)), "");
    // Names match by exact case, and a kind's number is not accepted in place of its name.
    EXPECT_EQ(Rules::QuestKindFromName("upgradeweapon"), std::nullopt);
    EXPECT_EQ(Rules::QuestKindFromName("0"), std::nullopt);
}

TEST(QuestProgressTest, TargetsReadAsWholeDecimalNumbers) {
    EXPECT_EQ(Rules::ReadQuestTarget("10"), 10);
    // The reader itself accepts a minus sign; it is the table parser that refuses negative
    // targets, and zero as well.
    EXPECT_EQ(Rules::ReadQuestTarget("-3"), -3);
    EXPECT_EQ(Rules::ReadQuestTarget("2147483647"), 2147483647);
    EXPECT_EQ(Rules::ReadQuestTarget("007"), 7);
    for (const char* value : {"", "-", "ten", "10 ", "1e3", "2147483648"}) {
        EXPECT_EQ(Rules::ReadQuestTarget(value), std::nullopt) << '"' << value << '"';
    }
}

// --- The table ----------------------------------------------------------------------------

constexpr std::string_view kHeader = "kind,target,reward\n";

// The text packs in what an editor may leave behind: a byte order mark, CRLF line ends, blanks
// around fields, and a last line without a line end.
TEST(QuestTableTest, ReadsQuestsWithCommentsBlanksBomAndCrlf) {
    const QuestTable table = ParseQuestTable(
        "\xEF\xBB\xBF# the chain\r\n"
        "\r\n"
        " kind , target , reward \r\n"
        "UpgradeWeapon , 5 , 20\r\n"
        "   # an indented comment\r\n"
        "SellWeapon,,0\r\n"
        "AscensionItem,IronOre,2147483647\r\n"
        "Ascension,1,50");
    ASSERT_TRUE(table.ok()) << TableMessages(table);
    ASSERT_EQ(table.quests.size(), 4u);
    EXPECT_EQ(table.quests[0].kind, QuestKind::UpgradeWeapon);
    EXPECT_EQ(table.quests[0].value, "5");
    EXPECT_EQ(table.quests[0].reward, 20);
    EXPECT_EQ(table.quests[0].line, 4);
    EXPECT_EQ(table.quests[1].kind, QuestKind::SellWeapon);
    // A kind without a target keeps its empty middle field; the comma is still needed to make
    // three fields.
    EXPECT_EQ(table.quests[1].value, "");
    EXPECT_EQ(table.quests[1].line, 6);
    EXPECT_EQ(table.quests[2].value, "IronOre");
    EXPECT_EQ(table.quests[2].reward, 2147483647);
    EXPECT_EQ(table.quests[3].kind, QuestKind::Ascension);
    EXPECT_EQ(table.quests[3].line, 8);
}

TEST(QuestTableTest, BadLinesAreRefusedWithTheirLineNumber) {
    const std::string h(kHeader);
    const rules_test::BadTableLine cases[] = {
        {"only comments", "# a\n\n# b\n", 4, "no header line"},
        {"no quest", h + "# none yet\n", 3, "the chain holds no quest"},
        {"wrong header", "# c\nkind,reward,target\n", 2, "header must be \"kind,target,reward\""},
        {"too few fields", h + "UpgradeWeapon,5\n", 2, "expected 3 fields separated by commas, found 2"},
        {"unknown kind", h + "ForgeSword,5,10\n", 2, "kind \"ForgeSword\" is not one of"},
        {"kind as a number", h + "0,5,10\n", 2, "kind \"0\" is not one of"},
        {"kind in lower case", h + "upgradeweapon,5,10\n", 2, "kind \"upgradeweapon\""},
        {"target not a number", h + "UpgradeWeapon,five,10\n", 2,
         "target \"five\" of a UpgradeWeapon quest is not a whole number"},
        {"target with a sign", h + "Ascension,+1,10\n", 2, "target \"+1\" of a Ascension quest is not a whole number"},
        {"target negative", h + "Ascension,-1,10\n", 2, "is not a whole number"},
        {"target zero", h + "UpgradeWeapon,0,10\n", 2, "target \"0\" of a UpgradeWeapon quest must be 1 or more"},
        {"target past int32", h + "UpgradeWeapon,2147483648,10\n", 2, "is out of range"},
        {"item id empty", h + "AscensionItem,,10\n", 2, "target \"\" must be an item id"},
        {"item id with a blank", h + "AscensionItem,Iron Ore,10\n", 2, "target \"Iron Ore\" must be an item id"},
        {"target on a sale", h + "SellWeapon,1,10\n", 2, "a SellWeapon quest takes no target, not \"1\""},
        {"target on a clip", h + "ShareClip,x,10\n", 2, "a ShareClip quest takes no target"},
        {"reward not a number", h + "SellWeapon,,ten\n", 2, "reward \"ten\" is not a whole number"},
        {"reward negative", h + "SellWeapon,,-5\n", 2, "reward \"-5\" is not a whole number"},
        {"reward past int32", h + "SellWeapon,,2147483648\n", 2, "reward \"2147483648\" is out of range"},
        {"control byte quoted", h + "Sell\x01,,1\n", 2, R"(kind "Sell\x01")"},
    };
    rules_test::ExpectBadTableLines(cases, ParseQuestTable);
}

// Parsing goes on after an error, so one run shows a maintainer all bad lines and not only the
// first.
TEST(QuestTableTest, EveryBadLineIsReportedAndGoodLinesStillRead) {
    const QuestTable table = ParseQuestTable(std::string(kHeader) +
                                             "UpgradeWeapon,x,1\n"
                                             "SellWeapon,,1\n"
                                             "Ascension,1\n"
                                             "ShareClip,,5\n");
    EXPECT_EQ(rules_test::ErrorLines(table), (std::vector<int>{2, 4})) << TableMessages(table);
    ASSERT_EQ(table.quests.size(), 2u);
    EXPECT_EQ(table.quests[0].kind, QuestKind::SellWeapon);
    EXPECT_EQ(table.quests[1].kind, QuestKind::ShareClip);
}

TEST(QuestTableTest, AnItemTheShopDoesNotSellIsRefusedInLineOrder) {
    const Rules::AscensionItemTable items = Rules::ParseAscensionItemTable(
        "id,price,prerequisites,x,y,icon\n"
        "IronOre,50,,0,0,Sprites/Items/IronOre\n");
    // The shop table has to be sound first; otherwise the missing GoldOre could be blamed on a row
    // that failed to parse.
    ASSERT_TRUE(items.ok());
    QuestTable table = ParseQuestTable(std::string(kHeader) +
                                       "AscensionItem,IronOre,1\n"
                                       "AscensionItem,GoldOre,1\n"
                                       "UpgradeWeapon,oops,1\n");
    Rules::CheckQuestItems(table, items);
    ASSERT_EQ(table.errors.size(), 2u) << TableMessages(table);
    EXPECT_EQ(table.errors[0].line, 3);
    EXPECT_EQ(table.errors[0].message, "item \"GoldOre\" is not in the ascension item table");
    EXPECT_EQ(table.errors[1].line, 4);
}

// --- The shipped chain --------------------------------------------------------------------

class ShippedQuestChainTest : public ::testing::Test {
protected:
    // Loads both shipped tables for each test below. The items come first because the chain is
    // checked against them. A fatal failure here keeps the test body from running, so the tests
    // may rely on a chain without errors.
    void SetUp() override {
        items_ = Rules::ParseAscensionItemTable(rules_test::ReadAssetText(Rules::kAscensionItemTablePath));
        ASSERT_TRUE(items_.ok());
        chain_ = ParseQuestTable(rules_test::ReadAssetText(Rules::kQuestTablePath));
        // This adds its errors to the chain, so ok() below covers unknown items as well as bad
        // lines.
        Rules::CheckQuestItems(chain_, items_);
        ASSERT_TRUE(chain_.ok()) << TableMessages(chain_);
    }

    // An unreadable target becomes -1, which fails the check for at least 1 instead of passing
    // unnoticed.
    std::int32_t Target(const Rules::QuestRow& row) const { return Rules::ReadQuestTarget(row.value).value_or(-1); }

    Rules::AscensionItemTable items_;
    QuestTable chain_;
};

TEST_F(ShippedQuestChainTest, EveryKindAppearsAndEveryTargetIsWithinReach) {
    std::set<std::int32_t> kinds;
    for (const Rules::QuestRow& row : chain_.quests) {
        const auto kind = static_cast<std::int32_t>(row.kind);
        // The range is checked before the kinds are counted, since a stray number would otherwise
        // help fill the set.
        EXPECT_GE(kind, 0) << "line " << row.line;
        EXPECT_LT(kind, Rules::kQuestKindCount) << "line " << row.line;
        kinds.insert(kind);
        EXPECT_GE(row.reward, 1) << "line " << row.line;
        switch (row.kind) {
            case QuestKind::UpgradeWeapon:
                // Levels start at 0, so the highest one is one below the count; a larger goal
                // could not be reached and would block the chain.
                EXPECT_LE(Target(row), EnvVar::swordCount - 1) << row.line;
                break;
            case QuestKind::UpgradeHammer:
                // Ten levels belong to each hammer, again counted from 0.
                EXPECT_LE(Target(row), EnvVar::hammerCount * 10 - 1) << row.line;
                break;
            case QuestKind::AscensionItem:
                EXPECT_NE(items_.Find(row.value), nullptr) << row.value;
                break;
            default:
                break;
        }
        if (Rules::QuestKindHasNumericTarget(row.kind)) {
            EXPECT_GE(Target(row), 1) << "line " << row.line;
        }
    }
    // The set holds each kind once and the kinds are within range, so the sizes agree only if
    // every kind appears in the chain.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(Rules::kQuestKindCount)) << "a kind no quest asks for";
    EXPECT_EQ(items_.items.size(), 45u);
}

TEST_F(ShippedQuestChainTest, GoalsOfEachKindRiseAndItemsComeAfterWhatTheyRequire) {
    // One slot for each of the four kinds with a number, holding the last goal asked. Starting at
    // 0 means even the first goal has to be 1 or more.
    std::int32_t previous[4] = {0, 0, 0, 0};
    std::set<std::string> asked;
    for (const Rules::QuestRow& row : chain_.quests) {
        if (Rules::QuestKindHasNumericTarget(row.kind)) {
            // A reference, so that storing the new goal below updates the slot for the next quest
            // of this kind.
            std::int32_t& last = previous[static_cast<std::size_t>(row.kind)];
            EXPECT_GT(Target(row), last) << "line " << row.line << " asks no more than an earlier quest";
            last = Target(row);
        }
        if (row.kind == QuestKind::AscensionItem) {
            // insert() reports false in its second part when the item is already there, so this
            // line both records the item and catches a repeat.
            EXPECT_TRUE(asked.insert(row.value).second) << row.value << " asked twice";
            // Find() can be dereferenced without a test because SetUp has already refused a chain
            // that names an unknown item.
            for (const std::string& id : items_.Find(row.value)->prerequisites) {
                EXPECT_EQ(asked.count(id), 1u) << row.value << " before its prerequisite " << id;
            }
        }
    }
}

// A new player goes: a first record, the sale, the hammer, fragments, the first ascension
// (which needs 100 fragments), then the shop; a clip worth sharing needs a record of 10.
TEST_F(ShippedQuestChainTest, WalksANewPlayerThroughTheSystemsInOrder) {
    // Gives the position of the first quest of a kind. A kind that is absent gives size(), a
    // position after all quests, so a check that it comes before something fails.
    const auto first = [&](QuestKind kind) {
        for (std::size_t i = 0; i < chain_.quests.size(); ++i) {
            if (chain_.quests[i].kind == kind) return i;
        }
        return chain_.quests.size();
    };
    // front() needs a chain with at least one quest, and the parser refuses an empty one, so SetUp
    // would have stopped earlier.
    ASSERT_EQ(chain_.quests.front().kind, QuestKind::UpgradeWeapon);
    const std::size_t ascension = first(QuestKind::Ascension);
    bool fragmentsFirst = false;
    for (std::size_t i = 0; i < ascension; ++i) {
        const Rules::QuestRow& row = chain_.quests[i];
        if (row.kind == QuestKind::EarnFragment) {
            // Fragments are checked only up to the first ascension; later goals may ask for more
            // than 100.
            EXPECT_LE(Target(row), 100) << "line " << row.line << ": more fragments than the first ascension needs";
            fragmentsFirst = true;
        }
    }
    EXPECT_TRUE(fragmentsFirst) << "no fragment quest before the first ascension";
    EXPECT_LT(first(QuestKind::UpgradeHammer), ascension);
    EXPECT_LT(ascension, first(QuestKind::AscensionItem));

    const std::size_t share = first(QuestKind::ShareClip);
    bool recordOfTen = false;
    for (std::size_t i = 0; i < share; ++i) {
        const Rules::QuestRow& row = chain_.quests[i];
        // Once true it stays true, so any one weapon goal of 10 or more before the share quest is
        // enough.
        recordOfTen = recordOfTen || (row.kind == QuestKind::UpgradeWeapon && Target(row) >= 10);
    }
    EXPECT_TRUE(recordOfTen) << "a clip to share before a record of 10";

    // The first item asked for is the one the shop's tutorial points at.
    EXPECT_EQ(chain_.quests[first(QuestKind::AscensionItem)].value, "IronOre");
}

// Adds up rewards in chain order, counting no other source of gems, until costume 1 can be paid.
TEST_F(ShippedQuestChainTest, TheFirstCostumeIsPaidWithinTheFirstFewQuests) {
    const std::int32_t price = EnvVar::costumePrice[1];
    std::int32_t gems = 0;
    std::size_t paid = 0;
    while (paid < chain_.quests.size() && gems < price) gems += chain_.quests[paid++].reward;
    // The loop also stops when the chain runs out, and this tells the two endings apart: with too
    // few gems in the whole chain the check fails.
    EXPECT_GE(gems, price);
    // The counter moves past each quest as its reward is added, so here it is the number of quests
    // needed.
    EXPECT_LE(paid, 5u) << "quests before the first costume";
}

}  // namespace
