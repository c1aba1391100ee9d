// The ascension item table: how its text reads, how bad lines are refused, and the shipped
// tree itself (its ids, links, prices and layout).
#include "rules/ascension_item_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/table_text_checks.h"

namespace {

using Rules::AscensionItemRow;
using Rules::AscensionItemTable;
using Rules::ParseAscensionItemTable;

using rules_test::TableMessages;

constexpr std::string_view kHeader = "id,price,prerequisites,x,y,icon\n";

TEST(AscensionItemTableTest, ReadsItemsWithCommentsBlanksBomAndCrlf) {
    // The input mixes what an editor may leave behind: a byte order mark, CRLF endings, padded
    // fields and a last line without a newline. None of it may end up in a value.
    const AscensionItemTable table = ParseAscensionItemTable(
        "\xEF\xBB\xBF# the tree\r\n"
        "\r\n"
        " id , price , prerequisites , x , y , icon \r\n"
        "Root,0,,-12.5,40,Sprites/Items/Root\r\n"
        "   # an indented comment\r\n"
        "Leaf , 2147483647 , Root ;Other  ,1e3, 0 ,Sprites/Items/Leaf\r\n"
        "Other,5,,0,0,Icons/Other Item");
    ASSERT_TRUE(table.ok()) << TableMessages(table);
    ASSERT_EQ(table.items.size(), 3u);

    const AscensionItemRow& root = table.items[0];
    EXPECT_EQ(root.id, "Root");
    EXPECT_EQ(root.price, 0);
    EXPECT_TRUE(root.prerequisites.empty());
    EXPECT_FLOAT_EQ(root.position.x, -12.5f);
    EXPECT_FLOAT_EQ(root.position.y, 40.0f);
    EXPECT_EQ(root.icon, "Sprites/Items/Root");
    // Line numbers count the comment and the blank line above the header, so they match what an
    // editor shows.
    EXPECT_EQ(root.line, 4);

    const AscensionItemRow& leaf = table.items[1];
    // The largest int32 is still a valid price; one more is refused in the cases further down.
    EXPECT_EQ(leaf.price, 2147483647);
    // Blanks around each id in the semicolon list are trimmed, so "Root ;Other  " gives two clean
    // ids.
    EXPECT_EQ(leaf.prerequisites, (std::vector<std::string>{"Root", "Other"}));
    EXPECT_FLOAT_EQ(leaf.position.x, 1000.0f);
    EXPECT_EQ(leaf.line, 6);
    // A prerequisite may come later in the file; blanks inside a path stay.
    EXPECT_EQ(table.items[2].icon, "Icons/Other Item");

    // Find hands back a pointer into the table's own items, so it is good only while that list
    // stays unchanged. The match is case-sensitive, and an unknown id gives null.
    EXPECT_EQ(table.Find("Leaf"), &table.items[1]);
    EXPECT_EQ(table.Find("leaf"), nullptr);
}

TEST(AscensionItemTableTest, BadLinesAreRefusedWithTheirLineNumber) {
    const std::string h(kHeader);
    // Each case holds a name, the text, the line to be blamed and a part of the message. A file
    // without a header is blamed on the line after its last newline, here 4. In the cycle cases
    // every item that can never be bought gets its own error, including one that merely waits
    // behind the cycle.
    const rules_test::BadTableLine cases[] = {
        {"only comments", "# a\n\n# b\n", 4, "no header line"},
        {"wrong header", "# c\nid,price,x,y,icon,prerequisites\n", 2, "header must be"},
        {"too few fields", h + "A,1,,0,0\n", 2, "expected 6 fields separated by commas, found 5"},
        {"empty id", h + ",1,,0,0,a\n", 2, "id \"\" must be"},
        {"id with a blank", h + "Iron Ore,1,,0,0,a\n", 2, "id \"Iron Ore\" must be"},
        {"price not a number", h + "A,ten,,0,0,a\n", 2, "price \"ten\" is not a whole number"},
        {"price negative", h + "A,-1,,0,0,a\n", 2, "price \"-1\" is negative"},
        {"price past int32", h + "A,2147483648,,0,0,a\n", 2, "price \"2147483648\" is out of range"},
        {"prerequisite bad", h + "A,1,B-2,0,0,a\n", 2, "prerequisite \"B-2\" must be"},
        {"prerequisite itself", h + "A,1,A,0,0,a\n", 2, "\"A\" lists itself"},
        {"prerequisite twice", h + "B,1,,0,0,b\nA,1,B;B,0,0,a\n", 3, "prerequisite \"B\" is listed twice"},
        {"x not a number", h + "A,1,,left,0,a\n", 2, "x \"left\" is not a number"},
        {"y not finite", h + "A,1,,0,inf,a\n", 2, "y \"inf\" is not a number"},
        {"x too far", h + "A,1,,100001,0,a\n", 2, "x \"100001\" is not a number between"},
        {"icon empty", h + "A,1,,0,0,\n", 2, "icon is empty"},
        {"icon control byte", h + "A,1,,0,0,a\x01\n", 2, R"(icon "a\x01" holds a control byte)"},
        {"duplicate id", h + "A,1,,0,0,a\n\nA,2,,0,0,a\n", 4, "item \"A\" already defined on line 2"},
        {"unknown prerequisite", h + "A,1,Ghost,0,0,a\n", 2, R"(item "A" requires unknown item "Ghost")"},
        {"cycle", h + "R,1,,0,0,r\nA,1,R;B,0,0,a\nB,1,A,0,0,b\n", 3, "\"A\" can never be bought"},
        {"cycle, second member", h + "R,1,,0,0,r\nA,1,R;B,0,0,a\nB,1,A,0,0,b\n", 4, "\"B\" can never be bought"},
        {"behind a cycle", h + "A,1,B,0,0,a\nB,1,A,0,0,b\nC,1,B,0,0,c\n", 4, "\"C\" can never be bought"},
    };
    rules_test::ExpectBadTableLines(cases, ParseAscensionItemTable);
}

TEST(AscensionItemTableTest, EveryBadLineIsReportedAndGoodLinesStillRead) {
    const AscensionItemTable table = ParseAscensionItemTable(std::string(kHeader) +
                                                             "A,x,,0,0,a\n"
                                                             "B,1,,0,0,b\n"
                                                             "C,1,,0,0\n"
                                                             "D,1,A,0,0,d\n");
    // A bad row's id still counts as known, so its dependents raise no second error.
    EXPECT_EQ(rules_test::ErrorLines(table), (std::vector<int>{2, 4})) << TableMessages(table);
    // D is kept although its prerequisite A is not among the items. Links can therefore be
    // followed without a null check only in a table that parsed without errors.
    ASSERT_EQ(table.items.size(), 2u);
    EXPECT_EQ(table.items[0].id, "B");
    EXPECT_EQ(table.items[1].id, "D");
}

// --- The shipped table -------------------------------------------------------------------

class ShippedAscensionItemTableTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so the asset is parsed each time. A failed
    // assertion here makes the framework skip the test body, so the tests do not run on a table
    // with errors.
    void SetUp() override {
        table_ = ParseAscensionItemTable(rules_test::ReadAssetText(Rules::kAscensionItemTablePath));
        ASSERT_TRUE(table_.ok()) << TableMessages(table_);
    }

    // A fatal assertion cannot be used in a function that returns a value, so an unknown id
    // records a failure and the first row is returned to let the test go on. That fallback needs a
    // table with at least one row.
    const AscensionItemRow& Item(std::string_view id) const {
        const AscensionItemRow* row = table_.Find(id);
        if (row == nullptr) {
            ADD_FAILURE() << "no item " << id;
            return table_.items.front();
        }
        return *row;
    }

    AscensionItemTable table_;
};

// The ids the formulas read, each chain in the order its effects apply.
const std::vector<std::vector<std::string>> kChains = {
    {"GreenSpellBook", "RedSpellBook", "BlueSpellBook", "WhiteSpellBook", "BlackSpellBook"},
    {"CopperIngot", "IronIngot", "SilverIngot"},
    {"BrownShoe", "WhiteShoe", "BlueShoe", "YellowShoe"},
    {"WhiteSkull", "RedSkull"},
    {"WhiteKiteShield", "BlueKiteShield", "RedKiteShield", "RedSkullShield"},
    {"RedCandy", "BlueCandy", "OrangeCandy"},
    {"BrownGlove", "YellowGlove", "BlueGlove", "RedGlove"},
    {"PoisonArrow", "FrozenArrow", "GoldArrow"},
    {"WoodenRing", "SilverRing", "DevilRing", "KingRing"},
    {"RedLeather", "BlackLeather", "GrayLeather", "BrownLeather", "GoldLeather"},
    {"WoodenShield", "WhiteShield", "RedShield"},
};
// These items have no prerequisites. Together with the 40 chain members they make up the whole
// table, so a new item has to be added to one of the two lists.
const std::set<std::string> kRoots = {"IronOre", "Arcanite", "BrownSpellBook", "AbilitySpellBook", "HammerTransRuby"};

TEST_F(ShippedAscensionItemTableTest, HoldsExactlyTheItemsTheFormulasRead) {
    std::set<std::string> expected = kRoots;
    for (const auto& chain : kChains) expected.insert(chain.begin(), chain.end());
    // This checks the lists above, not the table: an id entered twice would vanish in the set and
    // leave fewer than 45.
    ASSERT_EQ(expected.size(), 45u);
    std::set<std::string> ids;
    for (const AscensionItemRow& row : table_.items) ids.insert(row.id);
    // The row count is compared besides the set because a set would hide a repeated id.
    EXPECT_EQ(table_.items.size(), 45u);
    EXPECT_EQ(ids, expected);
    for (const AscensionItemRow& row : table_.items) EXPECT_EQ(row.icon, "Sprites/Items/" + row.id);
}

TEST_F(ShippedAscensionItemTableTest, TheFiveRootsAreTheSwitchesAndTheFirstOre) {
    std::set<std::string> roots;
    for (const AscensionItemRow& row : table_.items) {
        // An empty prerequisite list is what makes an item a root, so an item that lost its link
        // by mistake would turn up here as an extra one.
        if (row.prerequisites.empty()) roots.insert(row.id);
    }
    EXPECT_EQ(roots, kRoots);
    // The shop tutorial starts at 50 altagra and points at the ore.
    EXPECT_LE(Item("IronOre").price, 50);
    EXPECT_LE(Item("Arcanite").price, 50);
    EXPECT_LE(Item("BrownSpellBook").price, 50);
    EXPECT_GE(Item("AbilitySpellBook").price, 200);
    EXPECT_LE(Item("AbilitySpellBook").price, 300);
    EXPECT_GE(Item("HammerTransRuby").price, 300);
    EXPECT_LE(Item("HammerTransRuby").price, 500);
}

TEST_F(ShippedAscensionItemTableTest, ChainsRunInTheirOrderAndTheirPricesRiseIntoTheThousands) {
    for (const auto& chain : kChains) {
        // Starting at 1 gives each item a predecessor to compare with. What the first item of a
        // chain requires is not checked here.
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const AscensionItemRow& row = Item(chain[i]);
            EXPECT_NE(std::find(row.prerequisites.begin(), row.prerequisites.end(), chain[i - 1]),
                      row.prerequisites.end())
                << chain[i] << " requires " << chain[i - 1];
            // Within a chain the price must rise strictly; equal prices fail.
            EXPECT_GT(row.price, Item(chain[i - 1]).price) << chain[i];
        }
        EXPECT_GE(Item(chain.back()).price, 1000) << chain.back();
    }
}

// This covers links between chains too, and is weaker than the chain rule: an item may cost the
// same as what it requires, but not less.
TEST_F(ShippedAscensionItemTableTest, NoPriceFallsBelowAPrerequisite) {
    for (const AscensionItemRow& row : table_.items) {
        for (const std::string& id : row.prerequisites) {
            EXPECT_GE(row.price, Item(id).price) << row.id << " after " << id;
        }
    }
}

// Buying from nothing, every item whose prerequisites are all owned, until nothing changes:
// everything gets bought only when every prerequisite is known, no cycle holds an item back
// and each item leads up to a root.
TEST_F(ShippedAscensionItemTableTest, EveryItemCanBeBoughtStartingFromTheRoots) {
    std::set<std::string> owned;
    bool bought = true;
    // Each further pass needs at least one purchase in the pass before, and no item is bought
    // twice, so the loop ends even when some items stay out of reach.
    while (bought) {
        bought = false;
        for (const AscensionItemRow& row : table_.items) {
            if (owned.count(row.id) != 0) continue;
            // all_of is true for an empty list, which is how the roots get bought first. An item
            // bought in this pass already counts for the rows after it, so the order of the rows
            // changes the number of passes but not the result.
            const bool ready = std::all_of(row.prerequisites.begin(), row.prerequisites.end(),
                                           [&](const std::string& id) { return owned.count(id) != 0; });
            if (!ready) continue;
            owned.insert(row.id);
            bought = true;
        }
    }
    for (const AscensionItemRow& row : table_.items) EXPECT_EQ(owned.count(row.id), 1u) << row.id;
}

TEST_F(ShippedAscensionItemTableTest, NodesDoNotOverlapAndTheOreShowsWithoutScrolling) {
    // The side of a node's square. Positions are centres, which is why the edge checks below add
    // or subtract half of it.
    constexpr float kNode = 180.0f;
    for (std::size_t i = 0; i < table_.items.size(); ++i) {
        for (std::size_t j = i + 1; j < table_.items.size(); ++j) {
            const AscensionItemRow& a = table_.items[i];
            const AscensionItemRow& b = table_.items[j];
            // A gap on one axis is enough: two nodes in the same row are apart once their centres
            // differ by 180 in x. At exactly 180 they touch, which is allowed.
            const bool apart =
                std::fabs(a.position.x - b.position.x) >= kNode || std::fabs(a.position.y - b.position.y) >= kNode;
            EXPECT_TRUE(apart) << a.id << " and " << b.id;
        }
    }
    for (const AscensionItemRow& row : table_.items) {
        // A centre at 90 puts the node's edge at 0, so anything smaller would be cut off by the
        // content's border.
        EXPECT_GE(row.position.x, kNode / 2) << row.id << " starts inside the content";
        EXPECT_GE(row.position.y, kNode / 2) << row.id << " starts inside the content";
        // Chains run downward: an item sits below everything it requires.
        for (const std::string& id : row.prerequisites) EXPECT_GT(row.position.y, Item(id).position.y) << row.id;
    }
    const AscensionItemRow& ore = Item("IronOre");
    // With half a node added, the ore's centre may be at most 870 on either axis for its far edge
    // to stay within 960.
    EXPECT_LE(ore.position.x + kNode / 2, 960.0f);
    EXPECT_LE(ore.position.y + kNode / 2, 960.0f);
}

}  // namespace
