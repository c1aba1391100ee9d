#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "sim/report.h"
#include "sim/simulator.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    return static_cast<bool>(file.flush());
}

}  // namespace

// Exit codes: 0 done, 1 an output could not be written, 2 bad usage.
int main(int argc, char** argv) {
    CLI::App app{"ferrowin-sim: seeded players forging on the game's rules, for balance"};
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        return "ferrowin-sim: " + message + " (see --help)\n";
    });
    Sim::RunOptions options;
    options.threads = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    std::string report = "levels";
    std::string csvPath;
    std::string plotPath;
    bool noSell = false;
    bool noHammer = false;
    bool noAscend = false;
    bool noRestore = false;
    app.add_option("--players", options.players, "Simulated players")->check(CLI::Range(1LL, 100000000LL));
    app.add_option("--attempts", options.attempts, "Forge presses per player")->check(CLI::Range(1LL, 1000000000000LL));
    app.add_option("--seed", options.seed, "Seed; each player's generator comes from (seed, player index)");
    app.add_option("--threads", options.threads, "Worker threads (default: all cores)")->check(CLI::Range(1, 1024));
    app.add_option("--checkpoints", options.checkpoints, "Progression snapshots per player")
        ->check(CLI::Range(1, 100000));
    app.add_option("--charge", options.strategy.charge, "Gauge reached on a normal release, 0 to 100")
        ->check(CLI::Range(0.0f, 100.0f));
    app.add_option("--perfect", options.strategy.perfectShare, "Share of perfect releases, 0 to 1")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--sell-below", options.strategy.sellBelow, "Sell once the next chance is below this per cent")
        ->check(CLI::Range(0.0f, 100.0f));
    app.add_flag("--no-sell", noSell, "Never sell (money only from the start and break sales)");
    app.add_flag("--no-hammer", noHammer, "Never upgrade the hammer");
    app.add_flag("--no-ascend", noAscend, "Never ascend");
    app.add_flag("--no-restore", noRestore, "Never take the restore a break offers");
    app.add_option("--report", report, "levels: a row per weapon level; progress: per player and percentiles")
        ->check(CLI::IsMember({"levels", "progress"}));
    app.add_option("--csv", csvPath, "Write the CSV here (standard output by default)");
    app.add_option("--plot", plotPath, "Write an SVG plot of the record over attempts");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    options.strategy.sell = !noSell;
    options.strategy.hammer = !noHammer;
    options.strategy.ascend = !noAscend;
    options.strategy.restore = !noRestore;

    const Sim::RunResult result = Sim::Run(options);
    const std::string csv = report == "levels" ? Sim::LevelsCsv(result) : Sim::ProgressCsv(result);
    if (csvPath.empty()) {
        std::cout << csv;
    } else if (!WriteText(csvPath, csv)) {
        std::cerr << "ferrowin-sim: cannot write " << csvPath << '\n';
        return 1;
    }
    if (!plotPath.empty() && !WriteText(plotPath, Sim::RecordPlotSvg(result))) {
        std::cerr << "ferrowin-sim: cannot write " << plotPath << '\n';
        return 1;
    }
    std::cerr << "ferrowin-sim: " << result.totalAttempts << " attempts by " << options.players << " players\n";
    return 0;
}
