#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sim/report.h"
#include "sim/simulator.h"

namespace {

Sim::RunOptions Small(std::int64_t players, std::int64_t attempts) {
    Sim::RunOptions options;
    options.players = players;
    options.attempts = attempts;
    options.seed = 7;
    options.checkpoints = 5;
    return options;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(Simulator, SameSeedSameTablesWhateverTheThreads) {
    Sim::RunOptions one = Small(13, 3000);
    one.threads = 1;
    Sim::RunOptions eight = one;
    eight.threads = 8;
    const Sim::RunResult a = Sim::Run(one);
    const Sim::RunResult b = Sim::Run(eight);
    EXPECT_EQ(Sim::LevelsCsv(a), Sim::LevelsCsv(b));
    EXPECT_EQ(Sim::ProgressCsv(a), Sim::ProgressCsv(b));
    EXPECT_EQ(a.totalAttempts, b.totalAttempts);
    // Another seed is another run.
    Sim::RunOptions other = one;
    other.seed = 8;
    EXPECT_NE(Sim::LevelsCsv(a), Sim::LevelsCsv(Sim::Run(other)));
}

TEST(Simulator, CsvHeadersAndRowCounts) {
    const Sim::RunResult result = Sim::Run(Small(4, 500));
    const std::vector<std::string> levels = Lines(Sim::LevelsCsv(result));
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0], "level,attempts,successes,quick_passes,success_rate");
    EXPECT_EQ(levels.size(), result.levels.size() + 1);
    EXPECT_EQ(levels[1].rfind("0,", 0), 0u);

    const std::vector<std::string> progress = Lines(Sim::ProgressCsv(result));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress[0],
              "row,attempts,money,fragments,altagra,weapon_level,record,hammer_level,ascensions,sales_money");
    // A row per player, then p10, p50 and p90 at each of the five checkpoints.
    EXPECT_EQ(progress.size(), 1u + 4u + 3u * 5u);
    EXPECT_EQ(progress[1].rfind("player0,500,", 0), 0u);
    EXPECT_EQ(progress.back().rfind("p90,500,", 0), 0u);
}

// Known answers of the chance rule with nothing owned: 95 % at level 0, 85.4 % at level 1
// (0.9^L * 0.95 in single precision, floored to one decimal). Each roll table row is a
// binomial count, so its rate lies within a few standard deviations of the chance.
TEST(Simulator, LevelTableFollowsTheChances) {
    Sim::RunOptions options = Small(8, 4000);
    options.strategy.hammer = false;
    options.strategy.ascend = false;
    const Sim::RunResult result = Sim::Run(options);
    ASSERT_GE(result.levels.size(), 3u);
    const struct {
        std::size_t level;
        double chance;
    } rows[] = {{0, 0.95}, {1, 0.854}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        const Sim::LevelRow& counted = result.levels[row.level];
        ASSERT_GT(counted.attempts, 500u);
        const auto n = static_cast<double>(counted.attempts);
        const double rate = static_cast<double>(counted.successes) / n;
        EXPECT_NEAR(rate, row.chance, 5.0 * std::sqrt(row.chance * (1.0 - row.chance) / n));
    }
    std::uint64_t rolls = 0;
    for (const Sim::LevelRow& row : result.levels) rolls += row.attempts;
    EXPECT_EQ(rolls, result.totalAttempts);
}

TEST(Simulator, EachSwitchTurnsItsSystemOff) {
    struct Case {
        const char* name;
        void (*off)(Sim::Strategy&);
        bool (*untouched)(const Sim::Snapshot&);
        bool (*used)(const Sim::Snapshot&);
    };
    const Case cases[] = {
        {"sell", [](Sim::Strategy& s) { s.sell = false; },
         [](const Sim::Snapshot& s) { return s.moneyFromSales == 0.0; },
         [](const Sim::Snapshot& s) { return s.moneyFromSales > 0.0; }},
        {"hammer", [](Sim::Strategy& s) { s.hammer = false; },
         [](const Sim::Snapshot& s) { return s.hammerLevel == 0; },
         [](const Sim::Snapshot& s) { return s.hammerLevel > 0; }},
        {"ascend", [](Sim::Strategy& s) { s.ascend = false; },
         [](const Sim::Snapshot& s) { return s.ascensions == 0 && s.altagra == 0; },
         [](const Sim::Snapshot& s) { return s.ascensions > 0 && s.altagra > 0; }},
    };
    const Sim::RunOptions base = Small(6, 20000);
    const Sim::RunResult on = Sim::Run(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool anyUsed = false;
        for (const auto& player : on.snapshots) anyUsed = anyUsed || c.used(player.back());
        EXPECT_TRUE(anyUsed) << "the system is never used with everything on";
        Sim::RunOptions options = base;
        c.off(options.strategy);
        const Sim::RunResult off = Sim::Run(options);
        for (const auto& player : off.snapshots) {
            for (const Sim::Snapshot& s : player) EXPECT_TRUE(c.untouched(s));
        }
    }
}

// An attempt the player cannot pay for changes nothing and draws nothing.
TEST(Simulator, UnaffordableAttemptChangesNothing) {
    PlayerDataClass data = Sim::NewPlayer();
    data.swordLevel = 10;
    data.money = 0.0;
    const PlayerDataClass before = data;
    Sim::Generator game(1, 0);
    Sim::Generator player(1, 1);
    Sim::Generator gameCopy = game;
    EXPECT_FALSE(Sim::Attempt(data, Sim::Strategy{}, game, player, nullptr));
    EXPECT_TRUE(data == before);
    EXPECT_EQ(game.Next32(), gameCopy.Next32());
}

TEST(Simulator, GeneratorDrawsStayInTheGameRanges) {
    Sim::Generator g(3, 4);
    for (int i = 0; i < 100000; ++i) {
        const float r = g.Range(0.0f, 100.0f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 100.0f);
        const std::int32_t n = g.Range(5, 11);
        ASSERT_GE(n, 5);
        ASSERT_LT(n, 11);
    }
    EXPECT_EQ(g.Range(4, 4), 4);
}

// The remembered rule answers must be the rules' own: a run asking the rules every time
// gives the same tables to the last digit, with every system on and with a perfect share.
TEST(Simulator, CachedRulesMatchDirectCalls) {
    Sim::RunOptions cached = Small(6, 20000);
    cached.strategy.perfectShare = 0.3f;
    cached.strategy.charge = 40.0f;
    cached.threads = 3;
    Sim::RunOptions direct = cached;
    direct.cached = false;
    const Sim::RunResult a = Sim::Run(cached);
    const Sim::RunResult b = Sim::Run(direct);
    EXPECT_EQ(Sim::LevelsCsv(a), Sim::LevelsCsv(b));
    EXPECT_EQ(Sim::ProgressCsv(a), Sim::ProgressCsv(b));
}
