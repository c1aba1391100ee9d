// Simulated forge presses per second: one player on one core, and a whole run on all of them.
#include <benchmark/benchmark.h>

#include <thread>

#include "sim/simulator.h"

namespace {

void BM_SimOnePlayer(benchmark::State& state) {
    Sim::RunOptions options;
    options.attempts = state.range(0);
    std::int64_t index = 0;
    for (auto _ : state) {
        std::uint64_t made = 0;
        auto snapshots = Sim::RunPlayer(1, index++, options, nullptr, &made);
        benchmark::DoNotOptimize(snapshots);
    }
    state.SetItemsProcessed(state.iterations() * options.attempts);
}
BENCHMARK(BM_SimOnePlayer)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SimRun(benchmark::State& state) {
    Sim::RunOptions options;
    options.players = 60;  // shared evenly by 1, 2, 3, 4, 5, 6, 10, 12 and 15 threads
    options.attempts = 250000;
    options.threads = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const Sim::RunResult result = Sim::Run(options);
        benchmark::DoNotOptimize(result.totalAttempts);
    }
    state.SetItemsProcessed(state.iterations() * options.players * options.attempts);
}
BENCHMARK(BM_SimRun)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
