// The engine's frame loop: 1,000 objects with an updating component, and 10,000
// routines waiting on timers. Reports time per object / per routine and heap
// allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

using namespace Engine;

namespace {

class Spinner : public Component {
protected:
    void Update() override {
        Vector3 e = transform()->localEulerAngles();
        e.z += 90.0f * Time::deltaTime();
        transform()->set_localEulerAngles(e);
    }
};

class Waiter : public Component {
public:
    int count = 0;
    Routine Loop(float seconds) {
        while (true) {
            co_await WaitForSeconds{seconds};
            ++count;
        }
    }
};

void ReportAllocations(benchmark::State& state, std::uint64_t before, std::int64_t frames) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(frames > 0 ? frames : 1);
}

void BM_FrameWithObjects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Runtime runtime(std::make_unique<SteppedClock>());
    for (int i = 0; i < objects; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
    runtime.RunFrames(10);  // warm: Start called, registry settled
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) runtime.Frame();
    ReportAllocations(state, before, state.iterations());
    // Seconds per object per frame, shown with an SI prefix ("15n" is 15 ns).
    state.counters["s_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000);

void BM_WaitingRoutines(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    Runtime runtime(std::make_unique<SteppedClock>());
    auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    // Mixed timers so that some routines resume on most frames.
    for (int i = 0; i < routines; ++i) waiter->StartRoutine(waiter->Loop(0.05f + 0.01f * static_cast<float>(i % 50)));
    runtime.RunFrames(120);
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) runtime.Frame();
    ReportAllocations(state, before, state.iterations());
    state.counters["s_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * routines,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(waiter->count);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
