// The constellation chart table: how its text reads, how bad lines are refused, and the
// shipped charts themselves (their stars, their places and the chains they draw).
#include "rules/constellation_chart_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rules/table_text_checks.h"

namespace {

using Rules::ConstellationChart;
using Rules::ConstellationChartTable;
using Rules::ParseConstellationChartTable;

using rules_test::TableMessages;

constexpr std::string_view kHeader = "constellation,x,y\n";

TEST(ConstellationChartTableTest, ReadsChartsInOrderWithCommentsBlanksBomAndCrlf) {
    const ConstellationChartTable table = ParseConstellationChartTable(
        "\xEF\xBB\xBF# the sky\r\n"
        "\r\n"
        " constellation , x , y \r\n"
        "Lamb,0,0\r\n"
        "   # an indented comment\r\n"
        "Lamb , 1000 , 1300 \r\n"
        "Lamb,12.5,1e2\r\n"
        "BigBear,500,650");
    ASSERT_TRUE(table.ok()) << TableMessages(table);
    ASSERT_EQ(table.charts.size(), 2u);

    const ConstellationChart& lamb = table.charts[0];
    EXPECT_EQ(lamb.id, "Lamb");
    ASSERT_EQ(lamb.nodes.size(), 3u);
    EXPECT_FLOAT_EQ(lamb.nodes[0].x, 0.0f);
    EXPECT_FLOAT_EQ(lamb.nodes[1].x, 1000.0f);
    EXPECT_FLOAT_EQ(lamb.nodes[1].y, 1300.0f);
    EXPECT_FLOAT_EQ(lamb.nodes[2].x, 12.5f);
    EXPECT_FLOAT_EQ(lamb.nodes[2].y, 100.0f);
    EXPECT_EQ(lamb.lines, (std::vector<int>{4, 6, 7}));

    EXPECT_EQ(table.charts[1].id, "BigBear");
    EXPECT_EQ(table.charts[1].lines, (std::vector<int>{8}));
    EXPECT_EQ(table.Find("BigBear"), &table.charts[1]);
    EXPECT_EQ(table.Find("bigbear"), nullptr);
    EXPECT_EQ(table.Find("Lamb_0"), nullptr);
}

TEST(ConstellationChartTableTest, BadLinesAreRefusedWithTheirLineNumber) {
    const std::string h(kHeader);
    std::string crowded = h;
    for (int i = 0; i <= Rules::kMaxConstellationNodes; ++i) crowded += "Many," + std::to_string(i) + ",0\n";
    const rules_test::BadTableLine cases[] = {
        {"only comments", "# a\n\n# b\n", 4, "no header line"},
        {"wrong header", "# c\nconstellation,y,x\n", 2, "header must be \"constellation,x,y\""},
        {"too few fields", h + "Lamb,1\n", 2, "expected 3 fields separated by commas, found 2"},
        {"empty id", h + ",1,1\n", 2, "constellation \"\" must be letters or digits"},
        // The part before a node id's first '_' names its constellation: an id holding one
        // would give its stars another constellation's points.
        {"id with '_'", h + "Big_Bear,1,1\n", 2, "constellation \"Big_Bear\" must be"},
        {"id with a blank", h + "Big Bear,1,1\n", 2, "constellation \"Big Bear\" must be"},
        {"x not a number", h + "Lamb,left,1\n", 2, "x \"left\" is not a number from 0 to 1000"},
        {"x negative", h + "Lamb,-1,1\n", 2, "x \"-1\" is not a number from 0 to 1000"},
        {"x past the canvas", h + "Lamb,1000.5,1\n", 2, "x \"1000.5\""},
        {"y past the canvas", h + "Lamb,1,1301\n", 2, "y \"1301\" is not a number from 0 to 1300"},
        {"y infinite", h + "Lamb,1,inf\n", 2, "y \"inf\" is not a number"},
        {"same place twice", h + "Lamb,10,20\nLamb,30,40\n\nLamb,10,20\n", 5,
         "star at the same place as the star on line 2"},
        {"chart split in two", h + "Lamb,1,1\nLamb,2,2\nBigBear,3,3\nLamb,4,4\n", 5,
         "the stars of \"Lamb\" must be consecutive lines: its chart ended on line 3"},
        {"too many stars", crowded, Rules::kMaxConstellationNodes + 2, "constellation \"Many\" has more than 64 stars"},
    };
    rules_test::ExpectBadTableLines(cases, ParseConstellationChartTable);
}

TEST(ConstellationChartTableTest, EveryBadLineIsReportedOnceAndGoodLinesStillRead) {
    std::string text(kHeader);
    text +=
        "Lamb,x,0\n"   // 2
        "Lamb,1,1\n"   // 3
        "Lamb,2\n"     // 4
        "Lamb,3,3\n";  // 5
    for (int i = 0; i < Rules::kMaxConstellationNodes + 3; ++i) text += "Many," + std::to_string(i) + ",5\n";
    const ConstellationChartTable table = ParseConstellationChartTable(text);
    // An overfull chart says so once, at its first star too many.
    EXPECT_EQ(rules_test::ErrorLines(table), (std::vector<int>{2, 4, 6 + Rules::kMaxConstellationNodes}))
        << TableMessages(table);
    ASSERT_EQ(table.charts.size(), 2u);
    EXPECT_EQ(table.charts[0].lines, (std::vector<int>{3, 5}));
    EXPECT_EQ(table.charts[1].nodes.size(), static_cast<std::size_t>(Rules::kMaxConstellationNodes));
}

// --- The shipped table -------------------------------------------------------------------

class ShippedConstellationChartTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = ParseConstellationChartTable(rules_test::ReadAssetText(Rules::kConstellationChartTablePath));
        ASSERT_TRUE(table_.ok()) << TableMessages(table_);
    }

    ConstellationChartTable table_;
};

// The two constellations that earn points, and no chart the game would not show.
TEST_F(ShippedConstellationChartTableTest, HoldsTheRamAndTheDipper) {
    ASSERT_EQ(table_.charts.size(), 2u);
    EXPECT_EQ(table_.charts[0].id, "Lamb");
    EXPECT_EQ(table_.charts[1].id, "BigBear");
    const std::size_t lamb = table_.charts[0].nodes.size();
    EXPECT_TRUE(lamb == 4 || lamb == 5) << lamb;
    EXPECT_EQ(table_.charts[1].nodes.size(), 7u);  // a bowl of four and a handle of three
}

// The stars are drawn about 100 units wide with a halo: they keep clear of each other and
// of the canvas's edges.
TEST_F(ShippedConstellationChartTableTest, StarsKeepApartAndInsideTheCanvas) {
    constexpr float kApart = 120.0f;
    constexpr float kMargin = 80.0f;
    for (const ConstellationChart& chart : table_.charts) {
        for (std::size_t i = 0; i < chart.nodes.size(); ++i) {
            const auto& a = chart.nodes[i];
            EXPECT_GE(a.x, kMargin) << chart.id << " star " << i;
            EXPECT_LE(a.x, Rules::kConstellationChartSize.x - kMargin) << chart.id << " star " << i;
            EXPECT_GE(a.y, kMargin) << chart.id << " star " << i;
            EXPECT_LE(a.y, Rules::kConstellationChartSize.y - kMargin) << chart.id << " star " << i;
            for (std::size_t j = i + 1; j < chart.nodes.size(); ++j) {
                const auto& b = chart.nodes[j];
                EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), kApart) << chart.id << " stars " << i << " and " << j;
            }
        }
    }
}

// Each chart is drawn as one chain, star to star in the table's order: a chain that
// crossed itself would read as a different figure.
TEST_F(ShippedConstellationChartTableTest, TheChainsNeverCrossThemselves) {
    using Point = Engine::Vector2;
    const auto side = [](Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    const auto cross = [&](Point a, Point b, Point c, Point d) {
        return side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f;
    };
    for (const ConstellationChart& chart : table_.charts) {
        const auto& n = chart.nodes;
        for (std::size_t i = 0; i + 1 < n.size(); ++i) {
            for (std::size_t j = i + 2; j + 1 < n.size(); ++j) {
                EXPECT_FALSE(cross(n[i], n[i + 1], n[j], n[j + 1]))
                    << chart.id << ": line " << i << " crosses line " << j;
            }
        }
    }
}

}  // namespace
