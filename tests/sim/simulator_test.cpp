#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/env_var.h"
#include "rules/ascension_item_table.h"
#include "rules/forging_rules.h"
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

// The item tree the game ships.
const std::vector<Rules::AscensionItemRow>& ShippedItems() {
    static const std::vector<Rules::AscensionItemRow> items = [] {
        std::ifstream in(std::string(FERROWIN_SOURCE_DIR) + "/assets/" + std::string(Rules::kAscensionItemTablePath));
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Rules::AscensionItemTable table = Rules::ParseAscensionItemTable(text);
        EXPECT_TRUE(table.ok() && !table.items.empty()) << "the shipped item table does not read";
        return table.items;
    }();
    return items;
}

// Every system on, buying from the shipped tree.
Sim::RunOptions Everything(std::int64_t players, std::int64_t attempts) {
    Sim::RunOptions options = Small(players, attempts);
    options.items = ShippedItems();
    return options;
}

// Only forging: nothing bought, no gems, no ascension.
Sim::Strategy ForgingOnly() {
    Sim::Strategy s;
    s.hammer = false;
    s.sell = false;
    s.ascend = false;
    s.items = false;
    s.rerolls = false;
    s.costumes = false;
    s.dailyGems = false;
    s.transcend = false;
    return s;
}

void ExpectSameSnapshot(const Sim::Snapshot& a, const Sim::Snapshot& b) {
    EXPECT_EQ(a.attempts, b.attempts);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.fragments, b.fragments);
    EXPECT_EQ(a.altagra, b.altagra);
    EXPECT_EQ(a.weaponLevel, b.weaponLevel);
    EXPECT_EQ(a.record, b.record);
    EXPECT_EQ(a.hammerLevel, b.hammerLevel);
    EXPECT_EQ(a.ascensions, b.ascensions);
    EXPECT_EQ(a.moneyFromSales, b.moneyFromSales);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.days, b.days);
    EXPECT_EQ(a.gems, b.gems);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.costumes, b.costumes);
    EXPECT_EQ(a.rerolls, b.rerolls);
    EXPECT_EQ(a.transcendence, b.transcendence);
}

// Two runs alike to the last field: the tables, every snapshot and every milestone.
void ExpectSameRuns(const Sim::RunResult& a, const Sim::RunResult& b) {
    EXPECT_EQ(Sim::LevelsCsv(a), Sim::LevelsCsv(b));
    EXPECT_EQ(a.totalAttempts, b.totalAttempts);
    ASSERT_EQ(a.snapshots.size(), b.snapshots.size());
    ASSERT_EQ(a.milestones.size(), b.milestones.size());
    for (std::size_t p = 0; p < a.snapshots.size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(a.snapshots[p].size(), b.snapshots[p].size());
        for (std::size_t c = 0; c < a.snapshots[p].size(); ++c)
            ExpectSameSnapshot(a.snapshots[p][c], b.snapshots[p][c]);
        EXPECT_EQ(a.milestones[p].ascensionAttempts, b.milestones[p].ascensionAttempts);
        EXPECT_EQ(a.milestones[p].ascensionSeconds, b.milestones[p].ascensionSeconds);
        EXPECT_EQ(a.milestones[p].attemptsToLevel, b.milestones[p].attemptsToLevel);
    }
}

std::vector<std::string> Owned(const PlayerDataClass& data) {
    return {data.altagraShopItemBought.begin(), data.altagraShopItemBought.end()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(Simulator, SameSeedSameTablesWhateverTheThreads) {
    Sim::RunOptions one = Everything(13, 20000);
    one.strategy.minutesPerDay = 10.0;
    one.threads = 1;
    Sim::RunOptions eight = one;
    eight.threads = 8;
    const Sim::RunResult a = Sim::Run(one);
    const Sim::RunResult b = Sim::Run(eight);
    ExpectSameRuns(a, b);
    EXPECT_EQ(Sim::ProgressCsv(a), Sim::ProgressCsv(b));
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
              "row,attempts,money,fragments,altagra,weapon_level,record,hammer_level,ascensions,sales_money,"
              "play_hours,days,gems,items,costumes,rerolls,transcendence");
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
         [](const Sim::Snapshot& s) { return s.ascensions == 0 && s.altagra == 0 && s.items == 0; },
         [](const Sim::Snapshot& s) { return s.ascensions > 0; }},
        {"items", [](Sim::Strategy& s) { s.items = false; },
         [](const Sim::Snapshot& s) { return s.items == 0 && s.rerolls == 0 && s.transcendence == 0; },
         [](const Sim::Snapshot& s) { return s.items > 0; }},
        {"rerolls", [](Sim::Strategy& s) { s.rerolls = false; }, [](const Sim::Snapshot& s) { return s.rerolls == 0; },
         [](const Sim::Snapshot& s) { return s.rerolls > 0; }},
        // Every player starts with costume 0.
        {"costumes", [](Sim::Strategy& s) { s.costumes = false; },
         [](const Sim::Snapshot& s) { return s.costumes == 1; }, [](const Sim::Snapshot& s) { return s.costumes > 1; }},
        {"dailyGems", [](Sim::Strategy& s) { s.dailyGems = false; },
         [](const Sim::Snapshot& s) { return s.gems == 0 && s.costumes == 1; },
         [](const Sim::Snapshot& s) { return s.gems > 0 || s.costumes > 1; }},
        {"transcend", [](Sim::Strategy& s) { s.transcend = false; },
         [](const Sim::Snapshot& s) { return s.transcendence == 0; },
         [](const Sim::Snapshot& s) { return s.transcendence > 0; }},
    };
    const Sim::RunOptions base = Everything(6, 50000);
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
    Sim::RunOptions cached = Everything(6, 30000);
    cached.strategy.perfectShare = 0.3f;
    cached.strategy.charge = 40.0f;
    cached.strategy.minutesPerDay = 2.0;  // many days: gems for every costume, then transcendence alone
    cached.threads = 3;
    Sim::RunOptions direct = cached;
    direct.cached = false;
    const Sim::RunResult a = Sim::Run(cached);
    const Sim::RunResult b = Sim::Run(direct);
    ExpectSameRuns(a, b);
    EXPECT_EQ(Sim::ProgressCsv(a), Sim::ProgressCsv(b));
    // The run went through every purchase the cache must forget.
    bool items = false, costumes = false, rerolls = false, transcended = false;
    for (const auto& player : a.snapshots) {
        items = items || player.back().items > 0;
        costumes = costumes || player.back().costumes > 1;
        rerolls = rerolls || player.back().rerolls > 0;
        transcended = transcended || player.back().transcendence > 0;
    }
    EXPECT_TRUE(items && costumes && rerolls && transcended);
}

// A hand-made tree with a known buying order: the cheapest open item each time, the
// earlier row on a tie, and an item only once all it needs is owned.
TEST(Simulator, BuysTheCheapestOpenItemFirst) {
    auto row = [](const char* id, std::int32_t price, std::vector<std::string> needs) {
        Rules::AscensionItemRow r;
        r.id = id;
        r.price = price;
        r.prerequisites = std::move(needs);
        return r;
    };
    const std::vector<Rules::AscensionItemRow> tree = {
        row("IronOre", 50, {}),          row("Bolt", 10, {"IronOre"}), row("Cog", 30, {}),
        row("Dial", 5, {"Bolt", "Cog"}), row("Edge", 30, {}),          row("Fang", 1, {"Ghost"}),
    };
    Sim::Strategy strategy = ForgingOnly();
    strategy.items = true;
    Sim::Generator game(1, 0);
    const Sim::Generator untouched = game;

    PlayerDataClass rich = Sim::NewPlayer();
    EXPECT_EQ(Sim::CheapestOpenItem(rich, tree), 2);
    rich.altagra = 1000;
    const Sim::Spent spent = Sim::Spend(rich, strategy, tree, game);
    EXPECT_TRUE(spent.rulesChanged);
    EXPECT_EQ(Owned(rich), (std::vector<std::string>{"Cog", "Edge", "IronOre", "Bolt", "Dial"}));
    EXPECT_EQ(rich.altagra, 875);
    // The iron ore's heart is held at once, as the shop gives it.
    EXPECT_EQ(rich.swordMaxDurability, 2);
    EXPECT_EQ(rich.swordDurability, 2);
    // An item that needs one the tree lacks is never open.
    EXPECT_EQ(Sim::CheapestOpenItem(rich, tree), -1);

    PlayerDataClass poor = Sim::NewPlayer();
    poor.altagra = 100;
    Sim::Spend(poor, strategy, tree, game);
    EXPECT_EQ(Owned(poor), (std::vector<std::string>{"Cog", "Edge"}));
    EXPECT_EQ(poor.altagra, 40);

    // Buying draws nothing.
    Sim::Generator copy = untouched;
    EXPECT_EQ(game.Next32(), copy.Next32());
}

// The other spendings on known records: costumes by price (not worn), transcendence with
// the gems the costumes leave, one reroll with the altagra the items leave.
TEST(Simulator, SpendsAsTheStrategySays) {
    Sim::Generator game(2, 0);
    {
        SCOPED_TRACE("costumes");
        Sim::Strategy strategy = ForgingOnly();
        strategy.costumes = true;
        PlayerDataClass data = Sim::NewPlayer();
        data.gem = 650;
        Sim::Spend(data, strategy, {}, game);
        EXPECT_EQ(data.gem, 50);  // costumes 1 (100) and 2 (500)
        EXPECT_EQ(data.GetCostumeUnlockCount(), 3);
        EXPECT_EQ(data.playerCostumeIndex, 0);
        EXPECT_EQ(data.swordMaxDurability, 2);  // costume 2's heart
        EXPECT_EQ(data.swordDurability, 2);
    }
    {
        SCOPED_TRACE("transcendence with gems");
        Sim::Strategy strategy = ForgingOnly();
        strategy.transcend = true;
        PlayerDataClass data = Sim::NewPlayer();
        data.altagraShopItemBought.Add("HammerTransRuby");
        data.gem = 250;
        Sim::Spend(data, strategy, {}, game);
        // Levels 0 and 1 are sure in gems (100 each); 50 gems pay no third.
        EXPECT_EQ(data.hammerTransLevel, 2);
        EXPECT_EQ(data.gem, 50);
        // With costumes on, the gems wait for the next costume (500 after costume 1).
        strategy.costumes = true;
        PlayerDataClass saver = Sim::NewPlayer();
        saver.altagraShopItemBought.Add("HammerTransRuby");
        saver.gem = 250;
        Sim::Spend(saver, strategy, {}, game);
        EXPECT_EQ(saver.hammerTransLevel, 0);
        EXPECT_EQ(saver.gem, 150);
        // Closed without the ruby.
        PlayerDataClass closed = Sim::NewPlayer();
        closed.gem = 250;
        Sim::Spend(closed, ForgingOnly(), {}, game);
        strategy.costumes = false;
        Sim::Spend(closed, strategy, {}, game);
        EXPECT_EQ(closed.hammerTransLevel, 0);
        EXPECT_EQ(closed.gem, 250);
    }
    {
        SCOPED_TRACE("rerolls");
        Sim::Strategy strategy = ForgingOnly();
        strategy.rerolls = true;
        PlayerDataClass data = Sim::NewPlayer();
        data.altagraShopItemBought.Add("AbilitySpellBook");
        data.altagra = 450;
        const Sim::Spent spent = Sim::Spend(data, strategy, {}, game);
        EXPECT_EQ(spent.rerolls, 1);  // one a spending, though 450 would pay two
        EXPECT_EQ(data.altagra, 250);
        for (const AbilitySlot& slot : data.abilityList) EXPECT_GE(slot.rank, 1);
        // The price of the cheapest open item is kept back.
        const std::vector<Rules::AscensionItemRow> tree = {{"Lens", 100, {}, {}, "x", 1}};
        strategy.items = true;
        data.altagra = 250;
        EXPECT_EQ(Sim::Spend(data, strategy, tree, game).rerolls, 0);
        EXPECT_EQ(Owned(data), (std::vector<std::string>{"AbilitySpellBook", "Lens"}));
        EXPECT_EQ(data.altagra, 150);
    }
}

// A day is minutesPerDay of play: each brings 3 claims of 30 gems when nothing spends
// them; without the daily gems the days still pass and bring none.
TEST(Simulator, DaysBringTheDailyGems) {
    Sim::RunOptions options = Small(3, 3000);
    options.strategy = ForgingOnly();
    options.strategy.sell = true;
    options.strategy.dailyGems = true;
    options.strategy.minutesPerDay = 0.5;
    const Sim::RunResult result = Sim::Run(options);
    Sim::RunOptions noGems = options;
    noGems.strategy.dailyGems = false;
    const Sim::RunResult without = Sim::Run(noGems);
    for (std::size_t p = 0; p < result.snapshots.size(); ++p) {
        for (std::size_t c = 0; c < result.snapshots[p].size(); ++c) {
            const Sim::Snapshot& s = result.snapshots[p][c];
            EXPECT_EQ(s.gems, 90 * s.days);
            EXPECT_EQ(s.days, static_cast<std::int32_t>(std::floor(s.seconds / 30.0)) + 1);
            EXPECT_EQ(without.snapshots[p][c].days, s.days);
            EXPECT_EQ(without.snapshots[p][c].gems, 0);
        }
        // 3000 presses of 2 s are 200 days at least.
        EXPECT_GE(result.snapshots[p].back().days, 201);
    }
    // A day longer than the run: only day 1's gems.
    options.strategy.minutesPerDay = 1.0e6;
    EXPECT_EQ(Sim::Run(options).snapshots[0].back().gems, 90);
}

// Play time: 60 / pace seconds a press, the quick pass's waits and a second per break.
TEST(Simulator, PlayTimeCountsThePaceAndTheGamesWaits) {
    Sim::RunOptions options = Small(1, 1);
    options.checkpoints = 1;
    options.strategy = ForgingOnly();
    // Hammer level 30 makes levels 0 to 4 sure: the 4 passes below the record wait 0.2 s
    // and three times 0.4 s, and the roll at level 4 cannot fail.
    PlayerDataClass data = Sim::NewPlayer();
    data.hammerLevel = 30;
    data.preservedHighestSwordLevel = 5;
    data.highestSwordLevel = 5;
    Sim::Generator game(3, 0);
    Sim::Generator player(3, 1);
    Sim::Milestones milestones;
    const std::vector<Sim::Snapshot> one =
        Sim::RunPlayerFrom(data, game, player, options, nullptr, nullptr, &milestones);
    EXPECT_EQ(one.back().weaponLevel, 5);
    EXPECT_NEAR(one.back().seconds, 2.0 + 1.4, 1e-6);
    EXPECT_EQ(milestones.attemptsToLevel[5], 1);
    EXPECT_EQ(milestones.attemptsToLevel[6], -1);

    // Nothing owned: no level is sure, so the time beyond the presses is whole breaks.
    options.attempts = 2000;
    options.strategy.sell = true;
    options.strategy.pressesPerMinute = 60.0;
    const double seconds = Sim::Run(options).snapshots[0].back().seconds;
    const double waited = seconds - 2000.0;
    EXPECT_GE(waited, 1.0);
    EXPECT_EQ(waited, std::floor(waited));
    // No pace: only the waits.
    options.strategy.pressesPerMinute = 0.0;
    EXPECT_EQ(Sim::Run(options).snapshots[0].back().seconds, waited);
}

// Milestones agree with the snapshots: one entry per ascension, in order, and the first
// attempts at each level rise with the level up to the record and stop there.
TEST(Simulator, MilestonesFollowTheRun) {
    const Sim::RunResult result = Sim::Run(Everything(4, 50000));
    ASSERT_EQ(result.milestones.size(), 4u);
    bool anyAscension = false;
    for (std::size_t p = 0; p < result.milestones.size(); ++p) {
        SCOPED_TRACE(p);
        const Sim::Milestones& m = result.milestones[p];
        const Sim::Snapshot& end = result.snapshots[p].back();
        ASSERT_EQ(m.ascensionAttempts.size(), static_cast<std::size_t>(end.ascensions));
        ASSERT_EQ(m.ascensionSeconds.size(), m.ascensionAttempts.size());
        anyAscension = anyAscension || !m.ascensionAttempts.empty();
        for (std::size_t i = 1; i < m.ascensionAttempts.size(); ++i) {
            EXPECT_LT(m.ascensionAttempts[i - 1], m.ascensionAttempts[i]);
            EXPECT_LT(m.ascensionSeconds[i - 1], m.ascensionSeconds[i]);
        }
        ASSERT_EQ(m.attemptsToLevel.size(), static_cast<std::size_t>(EnvVar::swordCount) + 1);
        EXPECT_EQ(m.attemptsToLevel[0], 0);
        for (std::size_t level = 1; level < m.attemptsToLevel.size(); ++level) {
            const bool reached = static_cast<std::int32_t>(level) <= end.record;
            if (reached) {
                EXPECT_LE(m.attemptsToLevel[level - 1], m.attemptsToLevel[level]);
                EXPECT_GE(m.attemptsToLevel[level], 1);
            } else {
                EXPECT_EQ(m.attemptsToLevel[level], -1);
            }
        }
    }
    EXPECT_TRUE(anyAscension);
}

// The fast generator draws a quick pass's fragments one gap at a time instead of one roll
// per level; the law must be the game's: each of 40 levels wins 5 % of the time, a pass
// wins nothing 0.95^40 = 12.85 % of the time, and the ends of the chance hold.
TEST(Simulator, QuickPassWinsFollowThePerLevelRoll) {
    Sim::Generator game(11, 0);
    constexpr int kPasses = 200000;
    constexpr int kLevels = 40;
    std::vector<int> perLevel(kLevels, 0);
    int none = 0;
    for (int n = 0; n < kPasses; ++n) {
        const std::vector<std::int32_t> wins = Sim::QuickPassWins(game, 5.0f, kLevels);
        if (wins.empty()) ++none;
        for (std::size_t k = 0; k < wins.size(); ++k) {
            ASSERT_GE(wins[k], 0);
            ASSERT_LT(wins[k], kLevels);
            if (k > 0) {
                ASSERT_GT(wins[k], wins[k - 1]);
            }
            ++perLevel[static_cast<std::size_t>(wins[k])];
        }
    }
    for (int level = 0; level < kLevels; ++level) {
        EXPECT_NEAR(perLevel[static_cast<std::size_t>(level)] / static_cast<double>(kPasses), 0.05, 0.0025) << level;
    }
    EXPECT_NEAR(none / static_cast<double>(kPasses), 0.1285, 0.003);

    EXPECT_TRUE(Sim::QuickPassWins(game, 0.0f, kLevels).empty());
    EXPECT_EQ(Sim::QuickPassWins(game, 100.0f, 3), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(Sim::QuickPassWins(game, 50.0f, 0).empty());
}
