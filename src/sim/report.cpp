/*
 * Turns the results of simulated runs into CSV text, returned as strings; nothing is written to
 * disk and no state is kept between calls. Snapshots are reduced checkpoint by checkpoint through
 * PercentileAt and Percentile, which count just the players who have that checkpoint. Milestones
 * are first laid out as columns with one slot per player, then reduced through
 * PercentileOfReached, which counts the players who never got there as well. Both use the nearest
 * rank, so a percentile is a value some player really had, not an interpolated one. Header text
 * and row formatting are separate strings and must keep the same column order.
 */
#include "sim/report.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace Sim {

namespace {

constexpr double kSecondsPerHour = 3600.0;

// Seventeen significant digits let a double be read back to exactly the same value, at the cost of
// text such as 0.10000000000000001 for 0.1.
std::string Number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Four decimals of an hour resolve 0.36 seconds: 5400 seconds become 1.5000.
std::string Hours(double seconds) { return fmt::format("{:.4f}", seconds / kSecondsPerHour); }

// Has to match Row column for column; a new column needs a name here, a placeholder and argument
// in Row, and its own percentile line in ProgressCsv.
constexpr const char* kProgressHeader =
    "row,attempts,money,fragments,altagra,weapon_level,record,hammer_level,ascensions,sales_money,"
    "play_hours,days,gems,items,costumes,rerolls,transcendence\n";

std::string Row(const std::string& kind, const Snapshot& s) {
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", kind, s.attempts, Number(s.money),
                       s.fragments, s.altagra, s.weaponLevel, s.record, s.hammerLevel, s.ascensions,
                       Number(s.moneyFromSales), Hours(s.seconds), s.days, s.gems, s.items, s.costumes, s.rerolls,
                       s.transcendence);
}

// The value goes through double and is cast back to the field's own type, so Row prints an integer
// field without a decimal point. Integers beyond 2^53 may come back rounded.
template <typename T>
T PercentileAs(const RunResult& result, std::size_t c, double q, T Snapshot::*member) {
    return static_cast<T>(
        PercentileAt(result, c, q, [member](const Snapshot& s) { return static_cast<double>(s.*member); }));
}

// Compares against bounds between the quantiles rather than testing doubles for equality. A
// quantile added to kQuantiles needs a new bound here, or it shares a label: 0.25 would also be
// called p50.
const char* QuantileName(double q) { return q < 0.2 ? "p10" : (q < 0.6 ? "p50" : "p90"); }

constexpr std::array<double, 3> kQuantiles = {0.1, 0.5, 0.9};

// The players' milestones as columns: for each, every player's value or nothing.
struct MilestoneColumn {
    std::string name;
    bool hours = false;
    // Holds an entry for each player, empty when the milestone was not reached: MilestonesCsv
    // indexes it by player, and ColumnPercentile takes its size as the number of players.
    std::vector<std::optional<double>> values;  // [player]
};

// The player with the most ascensions decides how many column pairs there are; the others get
// empty cells in the later ones.
std::size_t MaxAscensions(const RunResult& result) {
    std::size_t k = 0;
    for (const Milestones& m : result.milestones) k = std::max(k, m.ascensionAttempts.size());
    return k;
}

std::vector<MilestoneColumn> MilestoneColumns(const RunResult& result) {
    std::vector<MilestoneColumn> columns;
    for (const int level : kMilestoneLevels) {
        MilestoneColumn column{fmt::format("level{}_attempts", level), false, {}};
        for (const Milestones& m : result.milestones) {
            const auto l = static_cast<std::size_t>(level);
            // A level past the end of the player's list and a negative count both mean not
            // reached, while 0 is kept as a real value.
            if (l < m.attemptsToLevel.size() && m.attemptsToLevel[l] >= 0) {
                column.values.emplace_back(static_cast<double>(m.attemptsToLevel[l]));
            } else {
                column.values.emplace_back(std::nullopt);
            }
        }
        columns.push_back(std::move(column));
    }
    const std::size_t ascensions = MaxAscensions(result);
    for (std::size_t k = 0; k < ascensions; ++k) {
        MilestoneColumn attempts{fmt::format("ascension{}_attempts", k + 1), false, {}};
        MilestoneColumn hours{fmt::format("ascension{}_hours", k + 1), true, {}};
        for (const Milestones& m : result.milestones) {
            if (k < m.ascensionAttempts.size()) {
                attempts.values.emplace_back(static_cast<double>(m.ascensionAttempts[k]));
            } else {
                attempts.values.emplace_back(std::nullopt);
            }
            // Checked against its own list, so a missing time leaves just the hours cell empty and
            // the attempts stay.
            if (k < m.ascensionSeconds.size()) {
                hours.values.emplace_back(m.ascensionSeconds[k]);
            } else {
                hours.values.emplace_back(std::nullopt);
            }
        }
        columns.push_back(std::move(attempts));
        columns.push_back(std::move(hours));
    }
    return columns;
}

// An empty cell keeps "not reached" distinct from a real 0.
std::string Cell(const std::optional<double>& v, bool hours) {
    if (!v) return "";
    return hours ? Hours(*v) : Number(*v);
}

std::optional<double> ColumnPercentile(const MilestoneColumn& column, double q) {
    std::vector<double> reached;
    for (const auto& v : column.values) {
        if (v) reached.push_back(*v);
    }
    // The full column size goes along with the reached values, so the players left out above still
    // weigh on the rank.
    return PercentileOfReached(std::move(reached), column.values.size(), q);
}

}  // namespace

// Players may have different numbers of snapshots; the longest list counts, and the result is 0
// without players.
std::size_t CheckpointCount(const RunResult& result) {
    std::size_t checkpoints = 0;
    for (const auto& player : result.snapshots) checkpoints = std::max(checkpoints, player.size());
    return checkpoints;
}

// Players whose snapshots end before this checkpoint are left out entirely, so later checkpoints
// may rest on fewer players. With none left the result is 0.
double PercentileAt(const RunResult& result, std::size_t checkpoint, double q, const SnapshotField& field) {
    std::vector<double> values;
    values.reserve(result.snapshots.size());
    for (const auto& player : result.snapshots) {
        if (checkpoint < player.size()) values.push_back(field(player[checkpoint]));
    }
    return Percentile(std::move(values), q);
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    // The rank counts from 1, the index from 0. With four values, q 0.5 gives rank 2 and index 1,
    // and q 0.9 gives ceil(3.6) = 4 and index 3. The guards keep q = 0 on the first value and a
    // rank above the size on the last.
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Ranks among all players, as if those who never reached the milestone came after everyone who
// did. With 3 of 5 reached, q 0.5 gives rank 3, the slowest of the three; q 0.9 gives rank 5,
// which falls among the unreached, so there is no value.
std::optional<double> PercentileOfReached(std::vector<double> reached, std::size_t total, double q) {
    if (total == 0 || reached.empty()) return std::nullopt;
    std::sort(reached.begin(), reached.end());
    auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(total)));
    rank = std::max<std::size_t>(rank, 1);
    if (rank > reached.size()) return std::nullopt;
    return reached[rank - 1];
}

std::string LevelsCsv(const RunResult& result) {
    std::string out = "level,attempts,successes,quick_passes,success_rate\n";
    for (std::size_t l = 0; l < result.levels.size(); ++l) {
        const LevelRow& row = result.levels[l];
        // A level nobody tried shows a rate of 0 instead of dividing by zero; its attempts column
        // tells it from a level that always failed.
        const double rate =
            row.attempts == 0 ? 0.0 : static_cast<double>(row.successes) / static_cast<double>(row.attempts);
        out += fmt::format("{},{},{},{},{:.6f}\n", l, row.attempts, row.successes, row.quickPasses, rate);
    }
    return out;
}

std::string ProgressCsv(const RunResult& result) {
    std::string out = kProgressHeader;
    for (std::size_t p = 0; p < result.snapshots.size(); ++p) {
        const auto& player = result.snapshots[p];
        // The player's final state. A player without snapshots gets no row, but the numbering
        // still follows the index, so the others keep their names.
        if (!player.empty()) out += Row("player" + std::to_string(p), player.back());
    }
    const std::size_t checkpoints = CheckpointCount(result);
    for (std::size_t c = 0; c < checkpoints; ++c) {
        // Each field is ranked on its own, so a p50 row mixes values of different players and need
        // not be a state anyone was in. The rows carry no checkpoint number: they come in
        // checkpoint order, three at a time.
        for (const double q : kQuantiles) {
            Snapshot s;
            s.attempts = PercentileAs(result, c, q, &Snapshot::attempts);
            s.money = PercentileAs(result, c, q, &Snapshot::money);
            s.fragments = PercentileAs(result, c, q, &Snapshot::fragments);
            s.altagra = PercentileAs(result, c, q, &Snapshot::altagra);
            s.weaponLevel = PercentileAs(result, c, q, &Snapshot::weaponLevel);
            s.record = PercentileAs(result, c, q, &Snapshot::record);
            s.hammerLevel = PercentileAs(result, c, q, &Snapshot::hammerLevel);
            s.ascensions = PercentileAs(result, c, q, &Snapshot::ascensions);
            s.moneyFromSales = PercentileAs(result, c, q, &Snapshot::moneyFromSales);
            s.seconds = PercentileAs(result, c, q, &Snapshot::seconds);
            s.days = PercentileAs(result, c, q, &Snapshot::days);
            s.gems = PercentileAs(result, c, q, &Snapshot::gems);
            s.items = PercentileAs(result, c, q, &Snapshot::items);
            s.costumes = PercentileAs(result, c, q, &Snapshot::costumes);
            s.rerolls = PercentileAs(result, c, q, &Snapshot::rerolls);
            s.transcendence = PercentileAs(result, c, q, &Snapshot::transcendence);
            out += Row(QuantileName(q), s);
        }
    }
    return out;
}

std::string MilestonesCsv(const RunResult& result) {
    const std::vector<MilestoneColumn> columns = MilestoneColumns(result);
    std::string out = "row";
    for (const MilestoneColumn& column : columns) out += "," + column.name;
    out += "\n";
    for (std::size_t p = 0; p < result.milestones.size(); ++p) {
        out += "player" + std::to_string(p);
        for (const MilestoneColumn& column : columns) out += "," + Cell(column.values[p], column.hours);
        out += "\n";
    }
    // How many players have a value in each column, which explains the empty percentile cells
    // below it.
    out += "reached";
    for (const MilestoneColumn& column : columns) {
        out += "," + std::to_string(std::count_if(column.values.begin(), column.values.end(),
                                                  [](const std::optional<double>& v) { return v.has_value(); }));
    }
    out += "\n";
    for (const double q : kQuantiles) {
        out += QuantileName(q);
        for (const MilestoneColumn& column : columns) out += "," + Cell(ColumnPercentile(column, q), column.hours);
        out += "\n";
    }
    return out;
}

// Sets the medians of two runs side by side. Each diff is b minus a, the difference of the two
// medians and not a median of per-player differences, so the runs may have different numbers of
// players.
std::string CompareCsv(const RunResult& a, const RunResult& b) {
    struct Measure {
        const char* name;
        SnapshotField field;
        bool hours;
    };
    const std::array<Measure, 5> measures = {{
        {"record", [](const Snapshot& s) { return static_cast<double>(s.record); }, false},
        {"money", [](const Snapshot& s) { return s.money; }, false},
        {"ascensions", [](const Snapshot& s) { return static_cast<double>(s.ascensions); }, false},
        {"altagra", [](const Snapshot& s) { return static_cast<double>(s.altagra); }, false},
        {"play_hours", [](const Snapshot& s) { return s.seconds; }, true},
    }};
    std::string out = "checkpoint,attempts_a,attempts_b";
    for (const Measure& m : measures) out += fmt::format(",{0}_a,{0}_b,{0}_diff", m.name);
    out += "\n";
    const SnapshotField attempts = [](const Snapshot& s) { return static_cast<double>(s.attempts); };
    // Stops at the shorter run; beyond it one side would have no players and its medians would
    // read as 0.
    const std::size_t checkpoints = std::min(CheckpointCount(a), CheckpointCount(b));
    for (std::size_t c = 0; c < checkpoints; ++c) {
        out += fmt::format("{},{},{}", c + 1, Number(PercentileAt(a, c, 0.5, attempts)),
                           Number(PercentileAt(b, c, 0.5, attempts)));
        for (const Measure& m : measures) {
            const double va = PercentileAt(a, c, 0.5, m.field);
            const double vb = PercentileAt(b, c, 0.5, m.field);
            if (m.hours) {
                // The difference is taken in seconds and then converted: 3600 against 5400 gives
                // 1.0000, 1.5000 and 0.5000.
                out += "," + Hours(va) + "," + Hours(vb) + "," + Hours(vb - va);
            } else {
                out += "," + Number(va) + "," + Number(vb) + "," + Number(vb - va);
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace Sim
