#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/simulator.h"

// What a designer reads from a run: CSV tables for a spreadsheet and one SVG sheet of plots.
namespace Sim {

// The weapon levels whose first arrival the milestone table and the sheet follow.
inline constexpr int kMilestoneLevels[] = {10, 20, 30};

// The nearest-rank percentile (q from 0 to 1) of values, so the answer is always a value
// some player had; 0 for no values.
double Percentile(std::vector<double> values, double q);
// The same over `total` players of whom only those in `reached` got somewhere: the others
// rank above everyone, so the answer is empty when the rank falls among them (a median
// of "never" is never, not the median of the few who made it).
std::optional<double> PercentileOfReached(std::vector<double> reached, std::size_t total, double q);

// The most checkpoints any player has, and the percentile of a field over the players at
// one checkpoint.
using SnapshotField = std::function<double(const Snapshot&)>;
std::size_t CheckpointCount(const RunResult& result);
double PercentileAt(const RunResult& result, std::size_t checkpoint, double q, const SnapshotField& field);

// A row per weapon level: level,attempts,successes,quick_passes,success_rate.
std::string LevelsCsv(const RunResult& result);
// Each player's end state, then the 10th, 50th and 90th percentiles at each checkpoint.
std::string ProgressCsv(const RunResult& result);
// Per player the attempts to reach levels 10, 20 and 30 and the attempts and play hours
// of each ascension (empty: never), then the count of players who got there and the
// percentiles.
std::string MilestonesCsv(const RunResult& result);
// Two runs on the same seeds, per checkpoint: the medians of A and B and B minus A.
std::string CompareCsv(const RunResult& a, const RunResult& b);

// One run drawn on the sheet, named in the legends when there are several.
struct PlotRun {
    std::string label;
    const RunResult* result = nullptr;
};

// The sheet: the record and the money (log scale) over play time, the time to each
// ascension and the share of players who reached levels 10, 20 and 30 by a number of
// attempts. Several runs are overlaid in their own colours.
std::string SheetSvg(const std::vector<PlotRun>& runs, const std::string& title);

}  // namespace Sim
