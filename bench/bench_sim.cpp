// Simulated forge presses per second: one player on one core, and a whole run on all of them,
// with every system on and the shipped item tree.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "rules/ascension_item_table.h"
#include "sim/simulator.h"

namespace {

// Reads the whole table into memory and keeps just the parsed items, not the parse errors. A file
// that fails to open throws nothing here and yields empty text, so callers test for an empty list.
Sim::RunOptions Shipped() {
    Sim::RunOptions options;
    std::ifstream in(std::string(FERROWIN_BENCH_ASSET_ROOT) + "/" + std::string(Rules::kAscensionItemTablePath));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    options.items = Rules::ParseAscensionItemTable(text).items;
    return options;
}

void BM_SimOnePlayer(benchmark::State& state) {
    Sim::RunOptions options = Shipped();
    // SkipWithError does not return; it makes the timed loop below run zero times.
    if (options.items.empty()) state.SkipWithError("the item table did not read");
    options.attempts = state.range(0);
    std::int64_t index = 0;
    for (auto _ : state) {
        std::uint64_t made = 0;
        // The index rises with each iteration, so successive passes simulate different players.
        auto snapshots = Sim::RunPlayer(1, index++, options, nullptr, &made);
        benchmark::DoNotOptimize(snapshots);
    }
    state.SetItemsProcessed(state.iterations() * options.attempts);
}
BENCHMARK(BM_SimOnePlayer)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SimRun(benchmark::State& state) {
    Sim::RunOptions options = Shipped();
    if (options.items.empty()) state.SkipWithError("the item table did not read");
    options.players = 60;  // shared evenly by 1, 2, 3, 4, 5, 6, 10, 12 and 15 threads
    options.attempts = 250000;
    options.threads = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const Sim::RunResult result = Sim::Run(options);
        benchmark::DoNotOptimize(result.totalAttempts);
    }
    // Counts presses, not runs: 60 players at 250,000 each make 15,000,000 per iteration.
    state.SetItemsProcessed(state.iterations() * options.players * options.attempts);
}
// hardware_concurrency may return 0 when unknown, hence the floor of 1. Wall time sets the rate,
// since the main thread's CPU time would miss work done on other threads.
BENCHMARK(BM_SimRun)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
