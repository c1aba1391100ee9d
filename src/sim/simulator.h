#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/player_data_class.h"
#include "rules/ascension_item_table.h"

// A Monte Carlo run of many players on the rules the game uses. Every player draws from
// its own generator seeded from (seed, player index), so a run's results do not depend
// on the number of threads.
namespace Sim {

// What a simulated player does, a few knobs each.
struct Strategy {
    float charge = 0.0f;        // the gauge reached on a normal release, 0 to 100
    float perfectShare = 0.0f;  // share of releases that are perfect (a full gauge), 0 to 1
    float sellBelow = 30.0f;    // sell once the next chance (no charge) is below this per cent
    bool sell = true;
    bool hammer = true;
    bool ascend = true;
    bool restore = true;  // take the restore a break offers (the ad) when it is offered
    // Spending, checked only when altagra or gems came in (an ascension, a new day), in this
    // order. An item is "open" when it is not owned and every prerequisite is; "spare"
    // altagra is what lies beyond the cheapest open item's price (all of it with items off
    // or none open), "spare" gems what lies beyond the cheapest unowned costume's price
    // (all of them with costumes off or every costume owned).
    bool items = true;     // buy the cheapest open item (ties: table order) while altagra pays for it
    bool costumes = true;  // buy the cheapest unowned costume (ties: index) while the gems pay; not worn
    // Once "HammerTransRuby" is owned: attempt the next level with spare gems when they pay
    // (the better chance), else with spare altagra, until neither pays.
    bool transcend = true;
    // Once "AbilitySpellBook" is owned: at most one reroll each time altagra came in (the
    // start, each ascension), no locks, when the spare altagra left after transcendence
    // pays its price.
    bool rerolls = true;
    // The daily gem bonus claimed to its daily count at the start of each day. Gems come
    // from nowhere else: the guide quests' rewards and notifications' gems are not simulated.
    bool dailyGems = true;
    // The player's pace; the game's own waits (the quick pass, a break) come on top. Not a
    // positive finite number: presses take no time.
    double pressesPerMinute = 30.0;
    // Play per calendar day; each new day brings the attendance. Not a positive finite
    // number: the run stays on its first day.
    double minutesPerDay = 60.0;
};

struct RunOptions {
    std::int64_t players = 16;
    std::int64_t attempts = 10000;  // per player
    std::uint64_t seed = 1;
    std::int32_t threads = 1;
    std::int32_t checkpoints = 20;  // progression snapshots per player, evenly spaced
    bool cached = true;             // remember the rules' answers between the fields they read change
    Strategy strategy;
    // The item tree the players buy from (the shipped table, prices as a designer set them);
    // empty: no items.
    std::vector<Rules::AscensionItemRow> items;
};

// The counters of one weapon level over all players: rolls made there and won, and
// quick passes through it (sure levels below the record).
struct LevelRow {
    std::uint64_t attempts = 0;
    std::uint64_t successes = 0;
    std::uint64_t quickPasses = 0;
};

// One player's state at a checkpoint.
struct Snapshot {
    std::int64_t attempts = 0;
    double money = 0.0;
    std::int32_t fragments = 0;
    std::int32_t altagra = 0;
    std::int32_t weaponLevel = 0;
    std::int32_t record = 0;  // all-time highest weapon level
    std::int32_t hammerLevel = 0;
    std::int32_t ascensions = 0;
    double moneyFromSales = 0.0;
    double seconds = 0.0;   // play time at the strategy's pace, with the game's waits
    std::int32_t days = 0;  // calendar days begun (the first is day 1)
    std::int32_t gems = 0;
    std::int32_t items = 0;          // ascension items owned
    std::int32_t costumes = 0;       // costumes owned, the one every player starts with included
    std::int32_t rerolls = 0;        // ability rerolls made
    std::int32_t transcendence = 0;  // the hammer's transcendence level
};

// When a player got somewhere: each ascension's attempt and play time, and the attempt
// at which each weapon level was first reached (-1: never; 0: held at the start), quick
// passes and levels lost in the same attempt included.
struct Milestones {
    std::vector<std::int64_t> ascensionAttempts;  // the ascension comes before that attempt's press
    std::vector<double> ascensionSeconds;
    std::vector<std::int64_t> attemptsToLevel;  // index = level, EnvVar::swordCount + 1 entries
};

struct RunResult {
    std::vector<LevelRow> levels;                  // index = weapon level
    std::vector<std::vector<Snapshot>> snapshots;  // [player][checkpoint]; the last is the end
    std::vector<Milestones> milestones;            // [player]
    std::uint64_t totalAttempts = 0;
};

// A fast generator with the game's draw shapes (Engine::Random): a real draw of 24 bits
// from a towards b (b never drawn), an integer draw over [a, b).
class Generator {
public:
    Generator(std::uint64_t seed, std::uint64_t stream);
    std::uint32_t Next32();
    float Range(float a, float b);
    std::int32_t Range(std::int32_t a, std::int32_t b);
    // A real draw in (0, 1], for the gaps between rare events.
    double Unit();

private:
    std::uint64_t s_[2];
};

// The game's own source and draws (Engine::Random seeded with Engine::Random::InitState),
// slower: for checking the simulator against the game, draw for draw.
class GameGenerator {
public:
    explicit GameGenerator(std::uint32_t seed) : source_(seed) {}
    float Range(float a, float b);
    std::int32_t Range(std::int32_t a, std::int32_t b);

private:
    std::mt19937 source_;
};

// The record a new player starts from, repaired as loading repairs it (costume 0 owned,
// six empty ability slots).
PlayerDataClass NewPlayer();

// One press of the forge button: the price paid, the quick pass, the roll, fragments,
// protection, durability and a break (restored, or sold for ten times with costume 10).
// The game's draws come from `game` in the game's order; the strategy's (a perfect
// release or not) from `player`. Returns false when the attempt cannot be made (no
// money, or the last weapon).
template <typename Game>
bool Attempt(PlayerDataClass& data, const Strategy& strategy, Game& game, Generator& player,
             std::vector<LevelRow>* levels);

// The levels (0 to count - 1) of a quick pass that win a fragment at chance per cent, as
// the fast generator draws them: one draw per win, the gap to the next being geometric
// (the game's generator rolls at every level; the law is the same).
std::vector<std::int32_t> QuickPassWins(Generator& game, float chance, std::int32_t count);

// The strategy's choices before a press, asked in this order (shared with the tests
// that play a strategy through the game itself).
bool WantsToAscend(const PlayerDataClass& data, const Strategy& strategy);
bool WantsHammerUpgrade(const PlayerDataClass& data, const Strategy& strategy);
bool WantsToSell(const PlayerDataClass& data, const Strategy& strategy);

// The cheapest open item of `items` (not owned, every prerequisite owned; ties by table
// order) as its index, or -1. A row with a negative price is never open.
std::int32_t CheapestOpenItem(const PlayerDataClass& data, const std::vector<Rules::AscensionItemRow>& items);

// What one spending did.
struct Spent {
    std::int32_t rerolls = 0;
    bool rulesChanged = false;  // an item, a costume or the abilities changed
    bool transcended = false;   // the transcendence level rose (only the success chance reads it)
};
// The strategy's spending (see Strategy) after altagra came in, at most one reroll, as
// the game's purchases do it: altagra paid and the item added, a costume bought through
// Rules::BuyCostume, each followed by the hearts' update; transcendence and rerolls roll
// from `game`, the only draws, made only when they happen.
template <typename Game>
Spent Spend(PlayerDataClass& data, const Strategy& strategy, const std::vector<Rules::AscensionItemRow>& items,
            Game& game);

// One player's whole run; `attempts` presses, snapshots at the checkpoints. Day 1 begins
// at the start (its attendance unless the record has had it, the game's start-up having
// made it); every minutesPerDay of play time another begins.
std::vector<Snapshot> RunPlayer(std::uint64_t seed, std::int64_t index, const RunOptions& options,
                                std::vector<LevelRow>* levels, std::uint64_t* made, Milestones* milestones = nullptr);
// The same from a given record, drawing the game's rolls from `game`.
template <typename Game>
std::vector<Snapshot> RunPlayerFrom(PlayerDataClass data, Game& game, Generator& player, const RunOptions& options,
                                    std::vector<LevelRow>* levels, std::uint64_t* made,
                                    Milestones* milestones = nullptr);

RunResult Run(const RunOptions& options);

}  // namespace Sim
