/*
 * Checks the text that the report functions build from simulation results: percentiles, three CSV
 * tables, a comparison of two runs and an SVG sheet. Small helpers build results by hand, so no
 * simulation runs and each expected row can be worked out on paper. The CSV tests split the text
 * into lines and compare whole rows, while the sheet tests parse the drawn coordinates back out of
 * the SVG. A change to a column, its order or its number format therefore has to be made here too.
 */
#include "sim/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// getline drops the newline, so a final newline adds no extra entry, while a blank line in the
// middle would stay as an empty string.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SimReport, PercentileIsTheNearestRank) {
    struct Case {
        std::vector<double> values;
        double q;
        double expected;
    };
    // The rank is q times the count, rounded up and at least 1: for five values q 0.5 gives 2.5,
    // so rank 3, and q 0.0 is lifted to rank 1. The five values are unsorted, so the function must
    // order them itself. An empty list gives 0.
    const Case cases[] = {
        {{5, 1, 4, 2, 3}, 0.5, 3},
        {{5, 1, 4, 2, 3}, 0.1, 1},
        {{5, 1, 4, 2, 3}, 0.9, 5},
        {{5, 1, 4, 2, 3}, 0.0, 1},
        {{5, 1, 4, 2, 3}, 1.0, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.1, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.5, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9},
        {{7}, 0.9, 7},
        {{}, 0.5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Sim::Percentile(c.values, c.q), c.expected) << "q " << c.q;
}

// Two of four players got there: the rest rank above them, so the median is the second
// arrival and the 90th percentile is "never".
TEST(SimReport, PercentileOfReachedCountsThePlayersWhoNeverGotThere) {
    // The rank is taken over all four players, not the two arrivals: 0.1 gives rank 1, the
    // earliest arrival, 10.
    EXPECT_EQ(Sim::PercentileOfReached({20, 10}, 4, 0.1), std::optional<double>(10));
    EXPECT_EQ(Sim::PercentileOfReached({20, 10}, 4, 0.5), std::optional<double>(20));
    // 0.9 of 4 is 3.6, so rank 4, which lies past the two arrivals.
    EXPECT_EQ(Sim::PercentileOfReached({20, 10}, 4, 0.9), std::nullopt);
    EXPECT_EQ(Sim::PercentileOfReached({}, 4, 0.1), std::nullopt);
    // With no players there is no rank to take, even though an arrival is listed.
    EXPECT_EQ(Sim::PercentileOfReached({3}, 0, 0.5), std::nullopt);
}

// The ascension attempts and seconds are parallel lists: entry i of both belongs to ascension i +
// 1, so they should have equal lengths.
Sim::Milestones Arrivals(std::vector<std::int64_t> toLevel, std::vector<std::int64_t> ascensions,
                         std::vector<double> seconds) {
    Sim::Milestones m;
    m.attemptsToLevel = std::move(toLevel);
    m.ascensionAttempts = std::move(ascensions);
    m.ascensionSeconds = std::move(seconds);
    return m;
}

// The index is the level, 0 to 40, and -1 marks a level never reached.
std::vector<std::int64_t> Levels(std::int64_t at10, std::int64_t at20, std::int64_t at30) {
    std::vector<std::int64_t> v(41, -1);
    v[10] = at10;
    v[20] = at20;
    v[30] = at30;
    return v;
}

TEST(SimReport, MilestonesTableHasAColumnPerLevelAndAscension) {
    Sim::RunResult result;
    result.milestones = {
        Arrivals(Levels(100, 900, -1), {500, 2000}, {3600, 10800}), Arrivals(Levels(50, -1, -1), {700}, {7200}),
        Arrivals(Levels(200, 400, 5000), {}, {}),
        Arrivals(std::vector<std::int64_t>(5, 1), {}, {}),  // a short list: the levels beyond were never reached
    };
    const std::string header =
        "row,level10_attempts,level20_attempts,level30_attempts,ascension1_attempts,ascension1_hours,"
        "ascension2_attempts,ascension2_hours";
    // With four players p10, p50 and p90 are ranks 1, 2 and 4. Level 10 was reached at 50, 100 and
    // 200 attempts, so p10 is 50, p50 is 100 and p90 is blank because one player never arrived. A
    // blank cell means "never", and the reached row counts the filled cells above it. Seconds
    // become hours: 3600 prints as 1.0000.
    const std::vector<std::string> expected = {
        header,
        "player0,100,900,,500,1.0000,2000,3.0000",
        "player1,50,,,700,2.0000,,",
        "player2,200,400,5000,,,,",
        "player3,,,,,,,",
        "reached,3,2,1,2,2,1,1",
        "p10,50,400,5000,500,1.0000,2000,3.0000",
        "p50,100,900,,700,2.0000,,",
        "p90,,,,,,,",
    };
    EXPECT_EQ(Lines(Sim::MilestonesCsv(result)), expected);
}

// Fields without a parameter keep their defaults; a test that needs them sets them afterwards.
Sim::Snapshot At(std::int64_t attempts, std::int32_t record, double money, std::int32_t ascensions,
                 std::int32_t altagra, double seconds) {
    Sim::Snapshot s;
    s.attempts = attempts;
    s.record = record;
    s.money = money;
    s.ascensions = ascensions;
    s.altagra = altagra;
    s.seconds = seconds;
    return s;
}

TEST(SimReport, CompareTableSetsTheMediansSideBySideWithBMinusA) {
    Sim::RunResult a;
    a.snapshots = {
        {At(100, 1, 10, 0, 0, 3600), At(200, 5, 1000, 1, 10, 7200)},
        {At(100, 2, 20, 0, 0, 7200), At(200, 6, 3000, 1, 20, 14400)},
        {At(100, 3, 30, 0, 0, 10800), At(200, 7, 5000, 2, 30, 21600)},
    };
    Sim::RunResult b;
    b.snapshots = {
        {At(100, 2, 5, 0, 0, 1800), At(200, 8, 900, 2, 0, 3600)},
        {At(100, 4, 15, 1, 0, 3600), At(200, 9, 2500, 3, 5, 7200)},
        {At(100, 6, 25, 1, 0, 5400), At(200, 10, 4000, 3, 6, 10800)},
    };
    // Each cell is the median of three players, rank 2, taken per column. At checkpoint 2 the
    // money medians are 3000 and 2500, so the difference is -500: negative means B has less.
    // Attempts get no difference column.
    const std::vector<std::string> expected = {
        "checkpoint,attempts_a,attempts_b,record_a,record_b,record_diff,money_a,money_b,money_diff,ascensions_a,"
        "ascensions_b,ascensions_diff,altagra_a,altagra_b,altagra_diff,play_hours_a,play_hours_b,play_hours_diff",
        "1,100,100,2,4,2,20,15,-5,0,1,1,0,0,0,2.0000,1.0000,-1.0000",
        "2,200,200,6,9,3,3000,2500,-500,1,3,2,20,5,-15,4.0000,2.0000,-2.0000",
    };
    EXPECT_EQ(Lines(Sim::CompareCsv(a, b)), expected);
}

TEST(SimReport, ProgressCarriesPlayTimeAndTheSpendingCounters) {
    Sim::RunResult result;
    Sim::Snapshot s = At(100, 4, 50, 1, 3, 5400);
    s.days = 2;
    s.gems = 40;
    s.items = 3;
    s.costumes = 2;
    s.rerolls = 1;
    s.transcendence = 1;
    result.snapshots = {{s}};
    const std::vector<std::string> lines = Lines(Sim::ProgressCsv(result));
    // The header, one player, then p10, p50 and p90 for the single checkpoint. The assertion stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "row,attempts,money,fragments,altagra,weapon_level,record,hammer_level,ascensions,sales_money,"
              "play_hours,days,gems,items,costumes,rerolls,transcendence");
    EXPECT_EQ(lines[1], "player0,100,50,0,3,0,4,0,1,0,1.5000,2,40,3,2,1,1");
    // With one player every percentile is that player's own value, so this row repeats the
    // player's row.
    EXPECT_EQ(lines[3], "p50,100,50,0,3,0,4,0,1,0,1.5000,2,40,3,2,1,1");
}

// The sheet's panels, each with its plot box and its series' points in pixels.
struct DrawnPanel {
    double left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> series;
    std::vector<std::vector<std::pair<double, double>>> points;
};

// Returns an empty panel when the id is absent, so callers check the width or series first. The
// body ends at the first closing g tag, so a panel must not nest groups.
DrawnPanel ReadPanel(const std::string& svg, const std::string& id) {
    DrawnPanel panel;
    const std::size_t begin = svg.find("<g id=\"panel-" + id + "\">");
    const std::size_t end = svg.find("</g>", begin);
    if (begin == std::string::npos || end == std::string::npos) return panel;
    const std::string body = svg.substr(begin, end - begin);
    // The value of attribute name in the element that starts at or after from.
    auto attribute = [&body](std::size_t element, const std::string& name) {
        const std::size_t close = body.find('>', element);
        // The leading space keeps a search for x from matching the tail of a longer attribute
        // name. A match beyond the element's closing bracket belongs to a later element and counts
        // as missing.
        const std::size_t at = body.find(" " + name + "=\"", element);
        if (at == std::string::npos || at > close) return std::string();
        const std::size_t start = at + name.size() + 3;
        return body.substr(start, body.find('"', start) - start);
    };
    if (const std::size_t box = body.find("class=\"plot-box\""); box != std::string::npos) {
        // The class may follow the coordinates, so step back to the start of the element before
        // reading them.
        const std::size_t element = body.rfind('<', box);
        panel.left = std::stod(attribute(element, "x"));
        panel.top = std::stod(attribute(element, "y"));
        panel.width = std::stod(attribute(element, "width"));
        panel.height = std::stod(attribute(element, "height"));
    }
    const std::string series = "<polyline class=\"series\"";
    // Searching from at + 1 moves past the current match; without it the loop would never end.
    for (std::size_t at = body.find(series); at != std::string::npos; at = body.find(series, at + 1)) {
        panel.series.push_back(attribute(at, "data-series"));
        std::vector<std::pair<double, double>> pts;
        std::istringstream in(attribute(at, "points"));
        for (std::string pair; in >> pair;) {
            const std::size_t comma = pair.find(',');
            pts.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
        }
        panel.points.push_back(std::move(pts));
    }
    return panel;
}

// Three players over three checkpoints; the first money is nothing at all, which a log
// axis has no place for.
Sim::RunResult SheetRun(double scale) {
    Sim::RunResult r;
    for (int p = 0; p < 3; ++p) {
        // At scale 1.0 the factors are 1, 2 and 3; at 1.5 they are 1.5, 3 and 4.5, so the largest
        // money is 9e6.
        const double f = scale * (1.0 + p);
        r.snapshots.push_back({At(1000, 5 * (p + 1), 0.0, 0, 0, 1800 * f),
                               At(2000, 10 * (p + 1), 5e3 * f, 1, 3, 3600 * f),
                               At(3000, 12 * (p + 1), 2e6 * f, 2, 5, 7200 * f)});
        // All three players reach level 10, the last two level 20 and only the last level 30.
        r.milestones.push_back(Arrivals(Levels(static_cast<std::int64_t>(40 * f), p > 0 ? 900 : -1, p > 1 ? 2800 : -1),
                                        {1500, 2600}, {3000 * f, 6000 * f}));
    }
    return r;
}

TEST(SimReport, SheetDrawsFourPanelsWithEverySeriesInsideItsBox) {
    const Sim::RunResult a = SheetRun(1.0);
    const Sim::RunResult b = SheetRun(1.5);
    const std::string svg = Sim::SheetSvg({{"base", &a}, {"cheap ore", &b}}, "a title");
    for (const char* title : {"Record (highest weapon level) over play time", "Money over play time (log scale)",
                              "Time to each ascension", "Attempts to reach levels 10, 20 and 30"}) {
        EXPECT_NE(svg.find(title), std::string::npos) << title;
    }
    // The search covers the whole text, so the titles and run labels used here must not contain
    // these letters either.
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    struct Expect {
        const char* id;
        std::size_t seriesPerRun;
    };
    for (const Expect& e : {Expect{"record", 3}, Expect{"money", 3}, Expect{"ascension", 3}, Expect{"levels", 3}}) {
        const DrawnPanel panel = ReadPanel(svg, e.id);
        ASSERT_GT(panel.width, 0.0) << e.id;
        ASSERT_EQ(panel.series.size(), 2 * e.seriesPerRun) << e.id;
        for (std::size_t s = 0; s < panel.series.size(); ++s) {
            // Run A's series come first, then run B's; rfind at position 0 tests for the prefix.
            EXPECT_EQ(panel.series[s].rfind(s < e.seriesPerRun ? "A " : "B ", 0), 0u) << e.id << " " << panel.series[s];
            EXPECT_FALSE(panel.points[s].empty()) << e.id << " " << panel.series[s];
            for (const auto& [x, y] : panel.points[s]) {
                EXPECT_GE(x, panel.left - 0.05) << e.id;
                EXPECT_LE(x, panel.left + panel.width + 0.05) << e.id;
                EXPECT_GE(y, panel.top - 0.05) << e.id;
                EXPECT_LE(y, panel.top + panel.height + 0.05) << e.id;
            }
        }
    }
    // No money sits at the bottom of the log axis; two million reaches the 1e7 decade's
    // tick, labelled as a power.
    const DrawnPanel money = ReadPanel(svg, "money");
    ASSERT_EQ(money.series[0], "A p10");
    // SVG y grows downward, so the bottom of the box is top plus height.
    EXPECT_NEAR(money.points[0].front().second, money.top + money.height, 0.05);
    EXPECT_NE(svg.find(">1e7<"), std::string::npos);
    // The key names the runs by their labels.
    EXPECT_NE(svg.find("A = base"), std::string::npos);
    EXPECT_NE(svg.find("B = cheap ore"), std::string::npos);
}

TEST(SimReport, SheetOfARunWithoutMilestonesSaysSo) {
    Sim::RunResult r;
    // Zero seconds means no play time was recorded.
    r.snapshots = {{At(10, 1, 5, 0, 0, 0)}};
    r.milestones = {Sim::Milestones{}};
    const std::string svg = Sim::SheetSvg({{"only", &r}}, "t");
    EXPECT_NE(svg.find("no player ascended in this run"), std::string::npos);
    EXPECT_NE(svg.find("no player reached level 10"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    // Without play time the time axes fall back to attempts.
    EXPECT_NE(svg.find(">attempts<"), std::string::npos);
    // A single run's series carry no "A " prefix. The order is checked too, with the median last.
    EXPECT_EQ(ReadPanel(svg, "record").series, (std::vector<std::string>{"p10", "p90", "median"}));
}

}  // namespace
