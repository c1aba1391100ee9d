#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/player_data_class.h"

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
};

struct RunOptions {
    std::int64_t players = 16;
    std::int64_t attempts = 10000;  // per player
    std::uint64_t seed = 1;
    std::int32_t threads = 1;
    std::int32_t checkpoints = 20;  // progression snapshots per player, evenly spaced
    bool cached = true;             // remember the rules' answers between the fields they read change
    Strategy strategy;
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
};

struct RunResult {
    std::vector<LevelRow> levels;                  // index = weapon level
    std::vector<std::vector<Snapshot>> snapshots;  // [player][checkpoint]; the last is the end
    std::uint64_t totalAttempts = 0;
};

// A fast generator with the game's draw shapes (Engine::Random): a real draw of 24 bits
// over [a, b] both ends included, an integer draw over [a, b).
class Generator {
public:
    Generator(std::uint64_t seed, std::uint64_t stream);
    std::uint32_t Next32();
    float Range(float a, float b);
    std::int32_t Range(std::int32_t a, std::int32_t b);

private:
    std::uint64_t s_[2];
};

// The record a new player starts from.
PlayerDataClass NewPlayer();

// One press of the forge button: the price paid, the quick pass, the roll, fragments,
// protection, durability and a break (restored, or sold for ten times with costume 10).
// Returns false when the attempt cannot be made (no money, or the last weapon).
bool Attempt(PlayerDataClass& data, const Strategy& strategy, Generator& game, Generator& player,
             std::vector<LevelRow>* levels);

// One player's whole run; `attempts` presses, snapshots at the checkpoints.
std::vector<Snapshot> RunPlayer(std::uint64_t seed, std::int64_t index, const RunOptions& options,
                                std::vector<LevelRow>* levels, std::uint64_t* made);

RunResult Run(const RunOptions& options);

// CSV texts of a result.
std::string LevelsCsv(const RunResult& result);
std::string ProgressCsv(const RunResult& result);
// An SVG line plot of the record over attempts: median with the 10th and 90th percentiles.
std::string RecordPlotSvg(const RunResult& result);

}  // namespace Sim
